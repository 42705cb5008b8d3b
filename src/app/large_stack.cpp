/*
 * Runs a callable on a new thread with an 8 MiB stack, which the caller either joins or detaches.
 * The callable crosses pthread's void pointer as a heap object: start_thread gives it up once the
 * thread exists, and run_work deletes it after the call.
 */
#include "app/large_stack.hpp"

#include <pthread.h>

#include <memory>
#include <system_error>

#include "app/fatal_stop.hpp"

namespace korvane::app {
namespace {

constexpr std::size_t kStackSize = std::size_t{8} * 1024 * 1024;

void* run_work(void* data) {
  std::unique_ptr<std::function<void()>> work(static_cast<std::function<void()>*>(data));
  (*work)();
  return nullptr;
}

pthread_t start_thread(std::function<void()> work) {
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, kStackSize);
  auto* owned = new std::function<void()>(std::move(work));
  pthread_t thread;
  int error = pthread_create(&thread, &attributes, run_work, owned);
  pthread_attr_destroy(&attributes);
  // pthread_create returns its error number instead of setting errno. On failure no thread has
  // taken the callable, so it is still owned here.
  if (error != 0) {
    delete owned;
    fatal_stop("unable to create thread with 8MiB stack", std::system_category().message(error));
  }
  return thread;
}

}  // namespace

void run_on_large_stack(std::function<void()> work) {
  pthread_join(start_thread(std::move(work)), nullptr);
}

// The caller does not wait, so whatever `work` captures by reference must outlive the thread.
void start_on_large_stack(std::function<void()> work) {
  pthread_detach(start_thread(std::move(work)));
}

}  // namespace korvane::app
