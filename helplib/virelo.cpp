// The library's entry points: the export table and the C functions behind it. Each turns the
// caller's Windows-1251 texts into QString and keeps every exception inside the library.

#define VIRELO_BUILDING
#include "virelo.h"

#include "cp1251.h"
#include "errortexts.h"
#include "helpobj.h"

#include <cstdlib>
#include <cstring>

namespace {

// Lives from loading the library to unloading it.
THelpObj gHelp;

QString FromCaller(const char* text) {
    return text ? FromCp1251(text) : QString();
}

template <class TCall> std::int32_t Guarded(std::int32_t failure, TCall call) noexcept {
    try {
        return call();
    } catch (...) {
        return failure;
    }
}

} // namespace

extern "C" {

static int32_t HelpInit(const char* crfFileName, uint8_t) {
    return Guarded(VIRELO_INIT_FAILED, [&] { return gHelp.Init(FromCaller(crfFileName)); });
}

static int32_t HelpDirInit(const char* baseDir, const char* crfFileName, uint8_t) {
    return Guarded(VIRELO_INIT_FAILED,
                   [&] { return gHelp.DirInit(FromCaller(baseDir), FromCaller(crfFileName)); });
}

static int32_t HelpTopic(int32_t topicNumber) {
    return Guarded(VIRELO_CALL_FAILED, [&] { return gHelp.Topic(topicNumber); });
}

static int32_t HelpContents() {
    return Guarded(VIRELO_CALL_FAILED, [] { return gHelp.Contents(); });
}

static int32_t HelpMainContents() {
    return Guarded(VIRELO_CALL_FAILED, [] { return gHelp.MainContents(); });
}

static char* HelpGetErrorDesc(int32_t errorCode) {
    try {
        const QByteArray text = ToCp1251(HelpErrorText(errorCode));
        char* copy = static_cast<char*>(std::malloc(text.size() + 1));
        if (copy)
            std::memcpy(copy, text.constData(), text.size() + 1);
        return copy;
    } catch (...) {
        return nullptr;
    }
}

void help_get_export_list(THELP_EXPORT_LIST* List) {
    if (!List)
        return;
    List->helpInit = HelpInit;
    List->helpDirInit = HelpDirInit;
    List->helpTopic = HelpTopic;
    List->helpContents = HelpContents;
    List->helpMainContents = HelpMainContents;
    List->helpGetErrorDesc = HelpGetErrorDesc;
}

} // extern "C"
