#include "gui/main/RecoveryCopy.h"

#include "core/project/ProjectFile.h"
#include "gui/main/controls/FileSink.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace plovera::gui {

namespace {

const QString kPrefix = QStringLiteral("recovery-");
const QString kSuffix = QStringLiteral(".plovera");
const QString kLockSuffix = QStringLiteral(".lock");

QByteArray nativePath(const QString& path)
{
    return QFile::encodeName(path);
}

} // namespace

RecoveryCopy::RecoveryCopy(
    QString folder, std::function<CampaignModel()> gather, int delayMs, QObject* parent)
    : QObject(parent)
    , m_folder(std::move(folder))
    // The start time as well as the process id: a later process given the same id must not
    // take an earlier one's copy for its own.
    , m_path(QDir(m_folder).filePath(kPrefix + QString::number(::getpid()) + QLatin1Char('-')
          + QString::number(QDateTime::currentMSecsSinceEpoch()) + kSuffix))
    , m_lockPath(m_path + kLockSuffix)
    , m_gather(std::move(gather))
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(delayMs);
    connect(&m_timer, &QTimer::timeout, this, &RecoveryCopy::writeNow);
    m_worker = std::thread([this] { work(); });
}

RecoveryCopy::~RecoveryCopy()
{
    {
        const std::lock_guard lock(m_mutex);
        m_pending.reset();
        m_removePending = true;
        m_stop = true;
    }
    m_wake.notify_one();
    m_worker.join();
}

QString RecoveryCopy::defaultFolder()
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty() || QDir::isRelativePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/plovera");
}

std::optional<RecoveryCopy::Orphan> RecoveryCopy::leftBehind(const QString& folder)
{
    const QFileInfoList files = QDir(folder).entryInfoList(
        { kPrefix + QLatin1Char('*') + kSuffix }, QDir::Files, QDir::Time);
    for (const QFileInfo& file : files) {
        Orphan orphan { file.absoluteFilePath(), {}, file.lastModified() };
        // No lock file: a copy from before the locks, or one whose lock file went; nobody
        // holds it either way.
        const int fd = ::open(
            nativePath(orphan.path + kLockSuffix).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd >= 0) {
            // Held: a running window's copy, this window's own included.
            if (::flock(fd, LOCK_SH | LOCK_NB) != 0) {
                ::close(fd);
                continue;
            }
            std::string named;
            char buffer[4096];
            for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0 && named.size() < 65536;)
                named.append(buffer, static_cast<std::size_t>(n));
            ::close(fd);
            orphan.projectPath = QString::fromUtf8(named.data(), qsizetype(named.size()));
        }
        return orphan;
    }
    return std::nullopt;
}

void RecoveryCopy::removeOrphan(const Orphan& orphan)
{
    QFile::remove(orphan.path);
    QFile::remove(orphan.path + kLockSuffix);
}

void RecoveryCopy::setProjectPath(const QString& projectPath)
{
    const std::lock_guard lock(m_mutex);
    m_projectPath = projectPath;
}

void RecoveryCopy::changed()
{
    m_timer.start();
}

void RecoveryCopy::discard()
{
    m_timer.stop();
    {
        const std::lock_guard lock(m_mutex);
        m_pending.reset();
        m_removePending = true;
    }
    m_wake.notify_one();
}

void RecoveryCopy::writeNow()
{
    auto model = std::make_shared<const CampaignModel>(m_gather());
    {
        const std::lock_guard lock(m_mutex);
        m_pending = std::move(model);
        m_removePending = false;
    }
    m_wake.notify_one();
}

bool RecoveryCopy::holdLock()
{
    if (m_lockFd >= 0)
        return true;
    if (!QDir().mkpath(m_folder))
        return false;
    const int fd = ::open(
        nativePath(m_lockPath).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    m_lockFd = fd;
    return true;
}

void RecoveryCopy::writeLockFile()
{
    QString projectPath;
    {
        const std::lock_guard lock(m_mutex);
        projectPath = m_projectPath;
    }
    const QByteArray bytes = projectPath.toUtf8();
    if (::ftruncate(m_lockFd, 0) != 0)
        return;
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(m_lockFd, bytes.constData() + done,
            static_cast<std::size_t>(bytes.size() - done), static_cast<off_t>(done));
        if (n <= 0)
            return;
        done += n;
    }
}

void RecoveryCopy::work()
{
    for (;;) {
        std::shared_ptr<const CampaignModel> model;
        bool remove = false;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stop || m_pending || m_removePending; });
            model = std::exchange(m_pending, nullptr);
            remove = std::exchange(m_removePending, false);
            if (m_stop && !model && !remove)
                break;
        }
        // Never a copy without its lock: another window would take it for an orphan.
        if (model && holdLock()) {
            writeLockFile();
            // Streamed into a file beside the last copy, never held whole, and replacing it
            // whole: a kill in the middle of a write leaves the previous copy.
            FileSink file(m_path, FileSink::Lines::NotCounted, FileSink::Access::OwnerOnly);
            try {
                writeProject(*model, file);
                (void)file.commit();
            } catch (const FileSink::WriteFailed&) {
                // The copy is a courtesy: the next change tries again.
            }
        }
        if (remove) {
            QFile::remove(m_path);
            // The copy went first: the lock never stands free beside a copy of a live window.
            if (m_lockFd >= 0) {
                QFile::remove(m_lockPath);
                ::close(std::exchange(m_lockFd, -1));
            }
        }
        QMetaObject::invokeMethod(this, &RecoveryCopy::updated, Qt::QueuedConnection);
        const std::lock_guard lock(m_mutex);
        if (m_stop && !m_pending && !m_removePending)
            break;
    }
    if (m_lockFd >= 0) {
        QFile::remove(m_lockPath);
        ::close(std::exchange(m_lockFd, -1));
    }
}

} // namespace plovera::gui
