// [SECTION] Windows: CreateProcessW, anonymous pipes, only the three handles inherited
// [SECTION] POSIX: fork and exec, pipes, every other descriptor closed
// [SECTION] Both
#include "platform/child_process.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/system_error.h"
#include "platform/utf8_path.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#endif

namespace morvane {

#ifdef _WIN32

// [SECTION] Windows: CreateProcessW, anonymous pipes, only the three handles inherited

namespace {

// One argument as the C runtime's command-line parser reads it back: quoted when it holds
// a space, a tab or a quote (or is empty), backslashes doubled only before a quote.
void append_quoted(std::wstring& line, const std::wstring& argument) {
  if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
    line += argument;
    return;
  }
  line += L'"';
  std::size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    if (c == L'"') {
      line.append(backslashes * 2 + 1, L'\\');
    } else {
      line.append(backslashes, L'\\');
    }
    backslashes = 0;
    line += c;
  }
  line.append(backslashes * 2, L'\\');
  line += L'"';
}

void close_handle(HANDLE& handle) {
  if (handle != nullptr && handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  handle = nullptr;
}

}  // namespace

struct ChildProcess::Impl {
  Handlers handlers;
  HANDLE process = nullptr;
  HANDLE input = nullptr;   // our end of the child's standard input
  HANDLE output = nullptr;  // our end of its standard output
  std::thread reader;

  ~Impl() {
    close_handle(input);
    if (process != nullptr && WaitForSingleObject(process, 0) == WAIT_TIMEOUT) TerminateProcess(process, 1);
    if (process != nullptr) WaitForSingleObject(process, INFINITE);
    if (reader.joinable()) reader.join();
    close_handle(output);
    close_handle(process);
  }

  void read_until_end() {
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(output, buffer, sizeof buffer, &got, nullptr) && got > 0) handlers.output(std::string_view(buffer, got));
    handlers.ended();
  }
};

Result<std::unique_ptr<ChildProcess>> ChildProcess::start(const std::filesystem::path& program,
                                                          const std::vector<std::string>& arguments, Handlers handlers) {
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE child_input = nullptr, our_input = nullptr, our_output = nullptr, child_output = nullptr;
  if (!CreatePipe(&child_input, &our_input, &inheritable, 0)) return error_from_windows(GetLastError(), "CreatePipe");
  if (!CreatePipe(&our_output, &child_output, &inheritable, 0)) {
    const DWORD code = GetLastError();
    close_handle(child_input);
    close_handle(our_input);
    return error_from_windows(code, "CreatePipe");
  }
  SetHandleInformation(our_input, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(our_output, HANDLE_FLAG_INHERIT, 0);
  HANDLE nowhere = CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable, OPEN_EXISTING, 0, nullptr);
  const auto close_all = [&] {
    close_handle(child_input);
    close_handle(child_output);
    close_handle(our_input);
    close_handle(our_output);
    close_handle(nowhere);
  };

  // Only these three handles go to the child, whatever else of ours is inheritable.
  HANDLE inherited[3] = {child_input, child_output, nowhere};
  const DWORD inherited_count = nowhere != INVALID_HANDLE_VALUE ? 3 : 2;
  SIZE_T list_size = 0;
  InitializeProcThreadAttributeList(nullptr, 1, 0, &list_size);
  std::vector<unsigned char> list_bytes(list_size);
  auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(list_bytes.data());
  if (!InitializeProcThreadAttributeList(list, 1, 0, &list_size) ||
      !UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherited, inherited_count * sizeof(HANDLE),
                                 nullptr, nullptr)) {
    const DWORD code = GetLastError();
    close_all();
    return error_from_windows(code, "UpdateProcThreadAttribute");
  }

  STARTUPINFOEXW startup{};
  startup.StartupInfo.cb = sizeof startup;
  startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
  startup.StartupInfo.hStdInput = child_input;
  startup.StartupInfo.hStdOutput = child_output;
  startup.StartupInfo.hStdError = nowhere != INVALID_HANDLE_VALUE ? nowhere : child_output;
  startup.lpAttributeList = list;

  std::wstring line;
  append_quoted(line, program.wstring());
  for (const std::string& argument : arguments) {
    line += L' ';
    append_quoted(line, path_from_utf8(argument).wstring());
  }
  PROCESS_INFORMATION info{};
  const std::wstring application = program.wstring();
  const BOOL started = CreateProcessW(application.c_str(), line.data(), nullptr, nullptr, TRUE,
                                      CREATE_NO_WINDOW | EXTENDED_STARTUPINFO_PRESENT | CREATE_UNICODE_ENVIRONMENT,
                                      nullptr, nullptr, &startup.StartupInfo, &info);
  const DWORD code = GetLastError();
  DeleteProcThreadAttributeList(list);
  close_handle(child_input);
  close_handle(child_output);
  close_handle(nowhere);
  if (!started) {
    close_handle(our_input);
    close_handle(our_output);
    return error_from_windows(code, "CreateProcessW");
  }
  CloseHandle(info.hThread);

  auto impl = std::make_unique<Impl>();
  impl->handlers = std::move(handlers);
  impl->process = info.hProcess;
  impl->input = our_input;
  impl->output = our_output;
  Impl* raw = impl.get();
  impl->reader = std::thread([raw] { raw->read_until_end(); });
  return std::unique_ptr<ChildProcess>(new ChildProcess(std::move(impl)));
}

bool ChildProcess::write(std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD put = 0;
    if (impl_->input == nullptr || !WriteFile(impl_->input, bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr)) return false;
    bytes.remove_prefix(put);
  }
  return true;
}

bool ChildProcess::wait_for_exit(int timeout_ms) {
  return WaitForSingleObject(impl_->process, static_cast<DWORD>(timeout_ms < 0 ? 0 : timeout_ms)) == WAIT_OBJECT_0;
}

void ChildProcess::kill() { TerminateProcess(impl_->process, 1); }

#else

// [SECTION] POSIX: fork and exec, pipes, every other descriptor closed

namespace {

void close_fd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// In the child between fork and exec: only calls that are safe there.
void close_from(int first, int last) {
  if (first > last) return;
  if (::close_range(static_cast<unsigned>(first), static_cast<unsigned>(last), 0) == 0) return;
  const long most = ::sysconf(_SC_OPEN_MAX);
  const int end = most > 0 && most < 65536 ? static_cast<int>(most) : 65536;
  for (int fd = first; fd <= last && fd < end; ++fd) ::close(fd);
}

}  // namespace

struct ChildProcess::Impl {
  Handlers handlers;
  pid_t pid = -1;
  bool reaped = false;
  int input = -1;   // our end of the child's standard input
  int output = -1;  // our end of its standard output
  std::thread reader;
  std::mutex mutex;
  std::condition_variable output_closed;
  bool closed = false;

  ~Impl() {
    close_fd(input);
    if (!reaped) {
      ::kill(-pid, SIGKILL);
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
    if (reader.joinable()) reader.join();
    close_fd(output);
  }

  void read_until_end() {
    char buffer[4096];
    for (;;) {
      const ssize_t got = ::read(output, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      handlers.output(std::string_view(buffer, static_cast<std::size_t>(got)));
    }
    {
      std::lock_guard lock(mutex);
      closed = true;
    }
    output_closed.notify_all();
    handlers.ended();
  }
};

Result<std::unique_ptr<ChildProcess>> ChildProcess::start(const std::filesystem::path& program,
                                                          const std::vector<std::string>& arguments, Handlers handlers) {
  int to_child[2] = {-1, -1}, from_child[2] = {-1, -1}, exec_report[2] = {-1, -1};
  if (::pipe2(to_child, O_CLOEXEC) != 0) return error_from_errno(errno, "pipe");
  if (::pipe2(from_child, O_CLOEXEC) != 0 || ::pipe2(exec_report, O_CLOEXEC) != 0) {
    const int code = errno;
    for (int* pair : {to_child, from_child, exec_report}) {
      close_fd(pair[0]);
      close_fd(pair[1]);
    }
    return error_from_errno(code, "pipe");
  }
  int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);

  // Everything the child needs is made before fork: after it, only async-signal-safe calls.
  const std::string path = program.string();
  std::vector<std::string> words;
  words.push_back(path);
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  const pid_t pid = ::fork();
  if (pid == 0) {
    // A group of its own, so that ending it ends whatever it started and still holds our pipe.
    ::setpgid(0, 0);
    ::dup2(to_child[0], 0);
    ::dup2(from_child[1], 1);
    ::dup2(nowhere >= 0 ? nowhere : from_child[1], 2);
    const int report = exec_report[1];
    close_from(3, report - 1);
    close_from(report + 1, INT_MAX);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::execv(path.c_str(), argv.data());
    const int code = errno;
    [[maybe_unused]] const ssize_t told = ::write(report, &code, sizeof code);
    ::_exit(127);
  }
  const int fork_error = errno;
  close_fd(to_child[0]);
  close_fd(from_child[1]);
  close_fd(exec_report[1]);
  close_fd(nowhere);
  const auto fail = [&](int code, const std::string& what) {
    close_fd(to_child[1]);
    close_fd(from_child[0]);
    close_fd(exec_report[0]);
    return error_from_errno(code, what);
  };
  if (pid < 0) return fail(fork_error, "fork");
  // The report pipe closes unread when exec succeeds; otherwise it carries exec's errno.
  int exec_error = 0;
  ssize_t got = 0;
  do {
    got = ::read(exec_report[0], &exec_error, sizeof exec_error);
  } while (got < 0 && errno == EINTR);
  if (got == static_cast<ssize_t>(sizeof exec_error)) {
    ::waitpid(pid, nullptr, 0);
    return fail(exec_error, "exec " + path);
  }
  close_fd(exec_report[0]);

  auto impl = std::make_unique<Impl>();
  impl->handlers = std::move(handlers);
  impl->pid = pid;
  impl->input = to_child[1];
  impl->output = from_child[0];
  Impl* raw = impl.get();
  impl->reader = std::thread([raw] { raw->read_until_end(); });
  return std::unique_ptr<ChildProcess>(new ChildProcess(std::move(impl)));
}

bool ChildProcess::write(std::string_view bytes) {
  // A child that closed its input would raise SIGPIPE and end us: the signal is held back
  // on this thread while writing, and taken away if the write raised it.
  sigset_t pipe_signal, before;
  sigemptyset(&pipe_signal);
  sigaddset(&pipe_signal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe_signal, &before);
  sigset_t pending;
  sigpending(&pending);
  const bool already_pending = sigismember(&pending, SIGPIPE) == 1;
  bool ok = impl_->input >= 0;
  while (ok && !bytes.empty()) {
    const ssize_t put = ::write(impl_->input, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      ok = false;
      if (errno == EPIPE && !already_pending) {
        const timespec no_wait{0, 0};
        ::sigtimedwait(&pipe_signal, nullptr, &no_wait);
      }
      break;
    }
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return ok;
}

bool ChildProcess::wait_for_exit(int timeout_ms) {
  Impl& impl = *impl_;
  if (impl.reaped) return true;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  {
    // A child that ends closes its output first; until then there is nothing to look at.
    std::unique_lock lock(impl.mutex);
    impl.output_closed.wait_until(lock, deadline, [&] { return impl.closed; });
  }
  // Between closing its output and ending there is a moment; look a few times in it.
  for (;;) {
    if (::waitpid(impl.pid, nullptr, WNOHANG) == impl.pid) {
      impl.reaped = true;
      return true;
    }
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

void ChildProcess::kill() {
  if (impl_->reaped) return;
  ::kill(-impl_->pid, SIGKILL);
  ::kill(impl_->pid, SIGKILL);
}

#endif

// [SECTION] Both

ChildProcess::ChildProcess(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

ChildProcess::~ChildProcess() = default;

}  // namespace morvane
