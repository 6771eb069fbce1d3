/*
 * Holds the newest unwritten version of each path in a map, which one background thread empties a
 * file at a time. A submit fills the map and wakes the thread; the thread moves an entry into the
 * busy fields, writes it with the lock released, and signals idle once the map is empty. One mutex
 * guards the map, the busy fields and the flags, so pending can look in both places and flush can
 * wait for both to clear.
 */
#include "engine/platform/AsyncFileWriter.h"

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include <pthread.h>

#include "engine/core/Debug.h"
#include "engine/platform/Paths.h"

namespace eng {
namespace {

class Writer;
Writer& writer();

struct Job {
    std::string bytes;
    std::string failure;
};

class Writer {
public:
    Writer() {
        Debug::lines();  // the log outlives this writer, so the last failure can still be logged
        // A forked child has no writer thread: it starts its own on its first
        // write and leaves what the parent had waiting to the parent.
        pthread_atfork([] { writer().mutex_.lock(); }, [] { writer().mutex_.unlock(); },
                       [] {
                           Writer& w = writer();
                           static std::thread* parents = nullptr;
                           // Destroying a joinable std::thread ends the process, so the object is
                           // released, not deleted. The null thread_ then makes the child's next
                           // submit start a thread.
                           parents = w.thread_.release();  // the parent's thread; not ours to join
                           (void)parents;
                           w.waiting_.clear();
                           // Copied as true, this would leave the child's flush waiting for a
                           // write that no thread of its own will finish.
                           w.busy_ = false;
                           w.failed_ = false;
                           w.mutex_.unlock();
                       });
    }
    ~Writer() {
        // Everything waiting is written before the thread is told to stop.
        flush();
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        if (thread_ && thread_->joinable()) thread_->join();
    }

    void submit(const std::string& path, std::string bytes, std::string failure) {
        {
            std::lock_guard lock(mutex_);
            waiting_[path] = Job{std::move(bytes), std::move(failure)};  // the newest version wins
            // Started under the lock, so two first callers cannot start two threads.
            if (!thread_) thread_ = std::make_unique<std::thread>([this] { run(); });
        }
        wake_.notify_all();
    }

    bool pending(const std::string& path, std::string& bytes) {
        std::lock_guard lock(mutex_);
        auto it = waiting_.find(path);
        // The waiting version is looked up first because it is newer than one of the same path now
        // being written.
        if (it != waiting_.end()) {
            bytes = it->second.bytes;
            return true;
        }
        if (busy_ && busyPath_ == path) {
            bytes = busyBytes_;
            return true;
        }
        return false;
    }

    bool flush() {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return waiting_.empty() && !busy_; });
        bool ok = !failed_;
        // Reading the result clears it, so each failure is reported by one flush only.
        failed_ = false;
        return ok;
    }

private:
    void run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stop_ || !waiting_.empty(); });
            // A stop request ends the loop only when nothing is waiting.
            if (waiting_.empty()) return;
            // Files go out in path order, not in the order they were submitted.
            auto it = waiting_.begin();
            busyPath_ = it->first;
            Job job = std::move(it->second);
            waiting_.erase(it);
            busyBytes_ = std::move(job.bytes);
            busy_ = true;
            // The busy fields change only under the lock, so pending may read them while this
            // thread reads them for the write.
            lock.unlock();
            bool ok = Paths::writeFileAtomic(busyPath_, busyBytes_);
            if (!ok && !job.failure.empty()) Debug::logError(job.failure);
            lock.lock();
            busy_ = false;
            // Set before idle is signalled, under the same lock, so a waiting flush sees this
            // failure.
            if (!ok) failed_ = true;
            busyBytes_.clear();
            if (waiting_.empty()) idle_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::map<std::string, Job> waiting_;
    std::string busyPath_, busyBytes_;
    bool busy_ = false;
    bool failed_ = false;
    bool stop_ = false;
    std::unique_ptr<std::thread> thread_;

    friend Writer& writer();
};

Writer& writer() {
    static Writer w;
    return w;
}

}  // namespace

void AsyncFileWriter::submit(const std::string& path, std::string bytes, std::string failure) {
    writer().submit(path, std::move(bytes), std::move(failure));
}
bool AsyncFileWriter::pending(const std::string& path, std::string& bytes) { return writer().pending(path, bytes); }
bool AsyncFileWriter::flush() { return writer().flush(); }

}  // namespace eng
