#include "cli/FeedThread.h"

#include "core/QuietThread.h"
#include "core/generate/ListBuilders.h"

#include <utility>

namespace plovera::cli {

namespace {

// Enough to keep the feed busy while the reader takes its next blocks; few enough that the
// memory they take stays small beside the list.
constexpr std::size_t kMaxQueued = 8;

} // namespace

FeedThread::FeedThread(KeywordListFeed& feed)
    : FeedThread(
        [&feed](std::string_view lines) { feed.addLines(lines); }, [&feed] { feed.finish(); })
{
}

FeedThread::FeedThread(AddLines addLines, Finish finish)
    : m_addLines(std::move(addLines))
    , m_finish(std::move(finish))
{
    m_thread = startQuietThread([this] { run(); });
}

FeedThread::~FeedThread()
{
    stop(false);
}

void FeedThread::add(std::string_view lines)
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [&] { return m_queue.size() < kMaxQueued || m_failure; });
    if (m_failure)
        return;
    std::string copy;
    if (!m_spare.empty()) {
        copy = std::move(m_spare.back());
        m_spare.pop_back();
    }
    copy.assign(lines);
    m_queue.push_back(std::move(copy));
    lock.unlock();
    m_changed.notify_all();
}

void FeedThread::finish()
{
    stop(true);
    if (m_failure)
        std::rethrow_exception(m_failure);
}

void FeedThread::stop(bool finishFeed)
{
    {
        const std::lock_guard lock(m_mutex);
        m_closing = true;
        m_finishFeed = finishFeed;
        if (!finishFeed)
            m_queue.clear();
    }
    m_changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void FeedThread::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [&] { return !m_queue.empty() || m_closing; });
        if (m_queue.empty())
            break;
        std::string lines = std::move(m_queue.front());
        m_queue.pop_front();
        const bool feeding = !m_failure;
        lock.unlock();
        m_changed.notify_all();
        std::exception_ptr failure;
        if (feeding) {
            try {
                m_addLines(lines);
            } catch (...) {
                failure = std::current_exception();
            }
        }
        lock.lock();
        if (failure)
            m_failure = failure;
        m_spare.push_back(std::move(lines));
    }
    if (m_finishFeed && !m_failure) {
        lock.unlock();
        std::exception_ptr failure;
        try {
            m_finish();
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        m_failure = failure;
    }
}

} // namespace plovera::cli
