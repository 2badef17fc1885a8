#include "gui/main/RecoveryCopy.h"

#include "core/project/ProjectFile.h"
#include "gui/main/controls/FileSink.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <utility>

#include <signal.h>
#include <unistd.h>

namespace plovera::gui {

namespace {

const QString kPrefix = QStringLiteral("recovery-");
const QString kSuffix = QStringLiteral(".plovera");

bool isRunning(qint64 pid)
{
    return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

} // namespace

RecoveryCopy::RecoveryCopy(
    QString folder, std::function<CampaignModel()> gather, int delayMs, QObject* parent)
    : QObject(parent)
    , m_folder(std::move(folder))
    , m_path(QDir(m_folder).filePath(kPrefix + QString::number(::getpid()) + kSuffix))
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

std::optional<QString> RecoveryCopy::leftBehind(const QString& folder)
{
    const QFileInfoList files = QDir(folder).entryInfoList(
        { kPrefix + QLatin1Char('*') + kSuffix }, QDir::Files, QDir::Time);
    for (const QFileInfo& file : files) {
        const QString name = file.fileName();
        bool number = false;
        const qint64 pid = name.mid(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size())
                               .toLongLong(&number);
        if (number && pid != ::getpid() && !isRunning(pid))
            return file.absoluteFilePath();
    }
    return std::nullopt;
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
                return;
        }
        if (model) {
            QDir().mkpath(m_folder);
            // Streamed into a file beside the last copy, never held whole, and replacing it
            // whole: a kill in the middle of a write leaves the previous copy.
            FileSink file(m_path, FileSink::Lines::NotCounted);
            try {
                writeProject(*model, file);
                (void)file.commit();
            } catch (const FileSink::WriteFailed&) {
                // The copy is a courtesy: the next change tries again.
            }
        }
        if (remove)
            QFile::remove(m_path);
        QMetaObject::invokeMethod(this, &RecoveryCopy::updated, Qt::QueuedConnection);
        const std::lock_guard lock(m_mutex);
        if (m_stop && !m_pending && !m_removePending)
            return;
    }
}

} // namespace plovera::gui
