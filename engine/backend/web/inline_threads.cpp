// This build has no threads (a threaded WebAssembly page needs cross-origin isolation, which a
// plain static server does not give). Code here starts a thread only to join it at once, so
// the work runs on the spot when the thread is started and the join hands back its result.
#include <pthread.h>

#include <map>

namespace {
std::map<pthread_t, void*>& results() {
    static std::map<pthread_t, void*> r;
    return r;
}
pthread_t g_next = 1;
}  // namespace

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t*, void* (*start)(void*), void* arg) {
    const pthread_t id = g_next++;
    *thread = id;
    results()[id] = start(arg);
    return 0;
}

extern "C" int pthread_join(pthread_t thread, void** retval) {
    auto it = results().find(thread);
    if (it == results().end()) return 3;  // ESRCH
    if (retval) *retval = it->second;
    results().erase(it);
    return 0;
}

extern "C" int pthread_detach(pthread_t thread) {
    results().erase(thread);
    return 0;
}
