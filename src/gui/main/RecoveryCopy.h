#pragma once

// The recovery copy: while a project has changes that are not saved, a copy of it is written to
// the user's state folder a few seconds after the last change, so that a crash or a kill loses
// at most those seconds. The window gathers the model (cheap: the keyword lines are a shared
// snapshot); turning it into bytes and writing them happen on a thread of this class's own, so
// typing never waits for the disk.
//
// Each running window writes recovery-<process id>-<start time>.plovera (readable by its owner
// only) and removes it once the changes are saved or let go, and when the window closes. Beside
// it, before the copy is first written, the window takes a lock on <copy>.lock (flock) and holds
// it for as long as it runs; the lock file also names the project the copy belongs to. The
// kernel lets the lock go the moment the process ends, however it ends, so a copy whose lock is
// free was left behind by a crash or a kill: the next start offers to restore it
// (leftBehind()). A process id tells no such thing: a killed window that is not yet reaped, or
// another program given the same id, still answers to it.

#include "core/campaign/CampaignModel.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace plovera::gui {

class RecoveryCopy : public QObject {
    Q_OBJECT
public:
    // gather: the model as the pages hold it now, called on the window's thread.
    RecoveryCopy(QString folder, std::function<CampaignModel()> gather, int delayMs,
        QObject* parent = nullptr);
    // Waits for a write under way, then removes this window's copy and lets its lock go.
    ~RecoveryCopy() override;

    // The user's state folder for Plovera: $XDG_STATE_HOME/plovera, ~/.local/state/plovera
    // without it.
    static QString defaultFolder();

    // A copy that no running window holds.
    struct Orphan {
        QString path;
        // The project's file as its window last named it; empty for a project never saved.
        QString projectPath;
        QDateTime changed;
    };
    // The newest copy in folder whose lock no process holds, if any.
    static std::optional<Orphan> leftBehind(const QString& folder);
    // Removes an orphan copy and its lock file.
    static void removeOrphan(const Orphan& orphan);

    // This window's copy.
    const QString& path() const { return m_path; }

    // The project's file the copies belong to from now on (empty for one never saved).
    void setProjectPath(const QString& projectPath);

    // Something changed: the copy is written once nothing has changed for the delay.
    void changed();
    // No unsaved changes any more: the copy goes (after a write under way).
    void discard();

signals:
    // A copy was written or removed (on the window's thread).
    void updated();

private:
    void writeNow();
    void work();
    // On the worker: takes the lock before the first copy is written. False when it cannot.
    bool holdLock();
    void writeLockFile();

    QString m_folder;
    QString m_path;
    QString m_lockPath;
    std::function<CampaignModel()> m_gather;
    QTimer m_timer;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    // What the worker is to do next: write this model, or remove the copy; the latest wins.
    std::shared_ptr<const CampaignModel> m_pending;
    bool m_removePending = false;
    bool m_stop = false;
    QString m_projectPath;
    std::thread m_worker;
    // The worker's own: the lock file, held open and locked while a copy may exist.
    int m_lockFd = -1;
};

} // namespace plovera::gui
