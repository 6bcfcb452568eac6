#include "helpobj.h"

#include "virelo.h"

#include "crossref.h"
#include "errortexts.h"
#include "inifile.h"
#include "messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

namespace {

// Larger settings or cross-reference files are not ours; they are refused instead of read.
constexpr qint64 kMaxFileSize = 2 * 1024 * 1024;

QString HostDir() {
    QString dir = qEnvironmentVariable("VIRELO_TEST_HOST_DIR");
    if (dir.isEmpty())
        dir = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(u'/', 0, -2);
    return QDir::cleanPath(dir) + u'/';
}

// The file's content, or nothing when it cannot be read or is too large.
std::optional<QByteArray> ReadSmallFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFileSize)
        return std::nullopt;
    QByteArray bytes = file.read(kMaxFileSize + 1);
    if (bytes.size() > kMaxFileSize || file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

// A path from the caller or a file, with "\" as "/" and a relative path taken from base.
QString AbsolutePath(QString path, const QString& base) {
    path.replace(u'\\', u'/');
    return QDir::cleanPath(QDir::isAbsolutePath(path) ? path : base + path);
}

// The installed program keeps the files that lie beside it in the build tree (virelo.ini, the
// cross-reference file) in ../share/zentrop from its folder.
QString InstalledDir(const QString& hostDir) {
    return QDir::cleanPath(hostDir + QStringLiteral("../share/zentrop")) + u'/';
}

// A file of the host program: the one beside it, or the installed program's when only that exists.
QString HostFile(const QString& beside, const QString& installed) {
    return QFileInfo::exists(beside) || !QFileInfo::exists(installed) ? beside : installed;
}

// The documentation directory named in virelo.ini of the host program, or an empty text. A
// relative directory is taken from the program's folder wherever the file lies.
QString DocDirFromSettings(const QString& hostDir) {
    const QString name = QStringLiteral("virelo.ini");
    const std::optional<QByteArray> settings =
        ReadSmallFile(HostFile(hostDir + name, InstalledDir(hostDir) + name));
    if (!settings)
        return {};
    const QString doc = TIniFile(*settings).Value(QStringLiteral("HELP"), QStringLiteral("Doc"));
    return doc.isEmpty() ? QString() : AbsolutePath(doc, hostDir);
}

// The cross-reference file: ".crf" added to a name without extension, a relative name taken from
// the host program's directory (or the installed program's shared one).
QString CrfPath(const QString& crfFileName, const QString& hostDir) {
    const auto from = [&crfFileName](const QString& base) {
        QString path = AbsolutePath(crfFileName, base);
        if (!QFileInfo(path).fileName().contains(u'.'))
            path += QStringLiteral(".crf");
        return path;
    };
    return HostFile(from(hostDir), from(InstalledDir(hostDir)));
}

} // namespace

std::int32_t THelpObj::Init(const QString& crfFileName) {
    const std::lock_guard lock(fLock);
    fState = VIRELO_INIT_FAILED;
    return fState = InitFrom(DocDirFromSettings(HostDir()), crfFileName);
}

std::int32_t THelpObj::DirInit(const QString& baseDir, const QString& crfFileName) {
    const std::lock_guard lock(fLock);
    fState = VIRELO_INIT_FAILED;
    return fState = InitFrom(baseDir.isEmpty() ? QString() : AbsolutePath(baseDir, HostDir()), crfFileName);
}

std::int32_t THelpObj::InitFrom(const QString& docDir, const QString& crfFileName) {
    fBrowser = TBrowser::FromEnvironment();
    fDocDir.clear();
    fContents = {};
    fMainContents = {};
    fTopics.clear();
    // A documentation directory that is not there means the documentation is not installed; every
    // page would be missing.
    if (docDir.isEmpty() || !QFileInfo(docDir).isDir())
        return VIRELO_NOT_INSTALLED;
    fDocDir = docDir.endsWith(u'/') ? docDir : docDir + u'/';
    const QString crfPath = CrfPath(crfFileName, HostDir());
    if (!QFileInfo(crfPath).isFile())
        return VIRELO_CRF_NOT_FOUND;
    return Load(crfPath);
}

std::int32_t THelpObj::Load(const QString& crfPath) {
    const std::optional<QByteArray> bytes = ReadSmallFile(crfPath);
    if (!bytes)
        return VIRELO_CRF_ERROR;
    const TCrossRef crossRef = ParseCrossRef(*bytes);
    fMainContents = PageOf(crossRef.mainContents);
    fContents = PageOf(crossRef.contents);
    for (const auto& [number, page] : crossRef.topics)
        fTopics.emplace(number, PageOf(page));
    return VIRELO_OK;
}

// The anchor is split off the relative page only, so that a "#" in the documentation directory's
// own path stays part of the path.
THelpObj::TPage THelpObj::PageOf(const QString& relative) const {
    const qsizetype hash = relative.indexOf(u'#');
    if (hash < 0)
        return {fDocDir + relative, {}};
    return {fDocDir + relative.first(hash), relative.sliced(hash + 1)};
}

std::int32_t THelpObj::Topic(std::int32_t number) {
    std::unique_lock lock(fLock);
    TDisplay display = Snapshot(fContents);
    const auto found = fTopics.find(number);
    const bool hasTopic = found != fTopics.end();
    if (hasTopic)
        display.page = found->second;
    lock.unlock();
    if (display.state != VIRELO_OK)
        return ReportState(display.state);
    if (hasTopic)
        return Show(display);
    // Without a page of its own the topic can fall back on the table of contents, held in display.
    switch (AskHelpQuestion(HelpErrorText(VIRELO_TOPIC_NOT_FOUND) +
                            QStringLiteral("\nПоказать оглавление раздела?"))) {
    case THelpAnswer::Yes:
        return Show(display);
    case THelpAnswer::No:
        return VIRELO_OK;
    case THelpAnswer::NotAsked:
        break;
    }
    return VIRELO_TOPIC_NOT_FOUND;
}

std::int32_t THelpObj::Contents() {
    return ShowStored(&THelpObj::fContents);
}

std::int32_t THelpObj::MainContents() {
    return ShowStored(&THelpObj::fMainContents);
}

std::int32_t THelpObj::ShowStored(TPage THelpObj::*page) {
    std::unique_lock lock(fLock);
    const TDisplay display = Snapshot(this->*page);
    lock.unlock();
    return display.state != VIRELO_OK ? ReportState(display.state) : Show(display);
}

THelpObj::TDisplay THelpObj::Snapshot(const TPage& page) const {
    return {fState, fBrowser, page};
}

std::int32_t THelpObj::ReportState(std::int32_t state) {
    ShowHelpError(HelpErrorText(state));
    return state;
}

std::int32_t THelpObj::Show(const TDisplay& display) {
    if (!QFileInfo(display.page.file).isFile()) {
        ShowHelpError(HelpErrorText(VIRELO_PAGE_NOT_FOUND));
        return VIRELO_PAGE_NOT_FOUND;
    }
    const std::int32_t result = display.browser.Open(display.page.file, display.page.anchor);
    return result == VIRELO_OK ? VIRELO_OK : ReportState(result);
}
