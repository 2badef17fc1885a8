#pragma once

// The recovery copy: while a project has changes that are not saved, a copy of it is written to
// the user's state folder a few seconds after the last change, so that a crash or a kill loses
// at most those seconds. The window gathers the model (cheap: the keyword lines are a shared
// snapshot); turning it into bytes and writing them happen on a thread of this class's own, so
// typing never waits for the disk.
//
// Each running window writes recovery-<process id>.plovera and removes it once the changes are
// saved or let go, and when the window closes. A file whose process is no longer running was
// left behind by a crash or a kill: the next start offers to restore it (leftBehind()).

#include "core/campaign/CampaignModel.h"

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
    // Waits for a write under way, then removes this window's copy.
    ~RecoveryCopy() override;

    // The user's state folder for Plovera: $XDG_STATE_HOME/plovera, ~/.local/state/plovera
    // without it.
    static QString defaultFolder();
    // The newest copy in folder that a process no longer running left behind, if any.
    static std::optional<QString> leftBehind(const QString& folder);

    // This window's copy.
    const QString& path() const { return m_path; }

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

    QString m_folder;
    QString m_path;
    std::function<CampaignModel()> m_gather;
    QTimer m_timer;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    // What the worker is to do next: write this model, or remove the copy; the latest wins.
    std::shared_ptr<const CampaignModel> m_pending;
    bool m_removePending = false;
    bool m_stop = false;
    std::thread m_worker;
};

} // namespace plovera::gui
