#include "fbapi.h"

#include "fbshutdown.h"
#include "win1251.h"

#include <ibase.h>

#include <QStringList>

using namespace Firebird;

namespace FbApi {

namespace {

// The dispatcher lives as long as the process; its destructor shuts the embedded engine down
// so that its threads do not outlive main().
struct TClientLibrary {
    IMaster* master = fb_get_master_interface();
    IProvider* provider = master->getDispatcher();
    ~TClientLibrary() {
        IStatus* status = master->getStatus();
        CheckStatusWrapper wrapper(status);
        provider->shutdown(&wrapper, 0, fb_shutrsn_app_stopped);
        provider->release();
        status->dispose();
    }
};

TClientLibrary& Library() {
    static TClientLibrary library;
    return library;
}

} // namespace

IMaster* Master() {
    return Library().master;
}
IUtil* Util() {
    return Library().master->getUtilInterface();
}
IProvider* Provider() {
    return Library().provider;
}

EFbError ErrorFromStatus(const IStatus* status) {
    const intptr_t* vector = status->getErrors();
    long code = 0;
    if (vector[0] == isc_arg_gds)
        code = static_cast<long>(vector[1]);
    // fb_interpret walks the vector one message line at a time.
    QStringList lines;
    const ISC_STATUS* cursor = reinterpret_cast<const ISC_STATUS*>(vector);
    char buffer[1024];
    while (fb_interpret(buffer, sizeof buffer, &cursor) > 0)
        lines << Win1251::Decode(buffer);
    return EFbError(code, lines.join(QStringLiteral("\r\n")));
}

TStatus::TStatus() : fStatus(Master()->getStatus()), fWrapper(fStatus) {}

TStatus::~TStatus() {
    fStatus->dispose();
}

bool TStatus::Failed() const {
    return fWrapper.getState() & IStatus::STATE_ERRORS;
}

void TStatus::Check() {
    if (Failed()) {
        EFbError error = ErrorFromStatus(&fWrapper);
        fWrapper.init();
        // The work a stop cancelled unwinds as the stop.
        if (error.ErrorCode() == isc_cancelled && TFbShutdown::StopRequested())
            throw EFbStopRequested();
        throw error;
    }
}

} // namespace FbApi
