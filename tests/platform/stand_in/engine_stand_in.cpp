// A small program that speaks enough of the engine protocol for the process and connection
// tests where no real engine runs (Windows): START, ABOUT, INFO, YXSHOWINFO, YXBOARD ... DONE,
// YXNBEST (it names the empty points nearest the centre, judged even), YXSTOP and END.
// A name with "deaf" in it makes one that takes no notice of END or of its input closing.
// With --echo-arguments it prints its arguments, one a line, and ends.
// It writes its process id to "<its path>.pid" first.
// Boards it is told of in files beside it, one board a line as its stones "x,y x,y ..." in
// any order, make it misbehave when asked for its best moves there:
//   "<its path>.dies-on"        it ends at once, as a crashing engine does;
//   "<its path>.interrupts-on"  it sends SIGINT to the program that started it, as Ctrl+C
//                               would, and never answers (POSIX only).
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/command_line.h"
#include "platform/utf8_path.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
int process_id() { return static_cast<int>(GetCurrentProcessId()); }
void interrupt_parent() {}
#else
#include <signal.h>
#include <unistd.h>
int process_id() { return static_cast<int>(getpid()); }
void interrupt_parent() { kill(getppid(), SIGINT); }
#endif

namespace {

using Board = std::vector<int>;  // the points of its stones, x + 15 y, in increasing order

std::vector<Board> boards_in(const std::string& path) {
  std::vector<Board> boards;
  std::ifstream in(morvane::path_from_utf8(path));
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream stones(line);
    Board board;
    int x = -1, y = -1;
    char comma = 0;
    while (stones >> x >> comma >> y) board.push_back(x + 15 * y);
    std::sort(board.begin(), board.end());
    boards.push_back(board);
  }
  return boards;
}

bool among(const std::vector<Board>& boards, const std::vector<bool>& taken) {
  Board board;
  for (int i = 0; i < 225; ++i) {
    if (taken[i]) board.push_back(i);
  }
  return std::find(boards.begin(), boards.end(), board) != boards.end();
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments = morvane::command_line_arguments(argc, argv);
  if (arguments.size() > 1 && arguments[1] == "--echo-arguments") {
    for (std::size_t i = 2; i < arguments.size(); ++i) std::cout << arguments[i] << '\n';
    return 0;
  }
  const std::string self = arguments.empty() ? std::string("stand-in") : arguments[0];
  std::ofstream(morvane::path_from_utf8(self + ".pid")) << process_id() << '\n';
  const bool deaf = morvane::utf8_from_path(morvane::path_from_utf8(self).filename()).find("deaf") != std::string::npos;

  const std::vector<Board> dies_on = boards_in(self + ".dies-on");
  const std::vector<Board> interrupts_on = boards_in(self + ".interrupts-on");

  std::vector<bool> taken(225, false);
  std::string line;
  while (std::getline(std::cin, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    std::string command;
    words >> command;
    if (command == "START") {
      std::cout << "OK" << std::endl;
    } else if (command == "ABOUT") {
      std::cout << "name=\"stand-in\", version=\"1\"" << std::endl;
    } else if (command == "YXSHOWINFO") {
      std::cout << "MESSAGE stand-in ready" << std::endl;
    } else if (command == "YXBOARD") {
      std::fill(taken.begin(), taken.end(), false);
      while (std::getline(std::cin, line) && line.rfind("DONE", 0) != 0) {
        int x = -1, y = -1;
        char comma = 0;
        std::istringstream stone(line);
        if (stone >> x >> comma >> y && x >= 0 && x < 15 && y >= 0 && y < 15) taken[x + 15 * y] = true;
      }
    } else if (command == "YXNBEST") {
      if (among(dies_on, taken)) std::_Exit(3);
      if (among(interrupts_on, taken)) {
        interrupt_parent();
        continue;
      }
      int wanted = 1;
      words >> wanted;
      std::vector<int> points;
      for (int i = 0; i < 225; ++i) {
        if (!taken[i]) points.push_back(i);
      }
      std::stable_sort(points.begin(), points.end(), [](int a, int b) {
        const auto distance = [](int p) { return std::abs(p % 15 - 7) + std::abs(p / 15 - 7); };
        return distance(a) < distance(b);
      });
      points.resize(std::min<std::size_t>(points.size(), static_cast<std::size_t>(std::max(wanted, 1))));
      for (std::size_t rank = 0; rank < points.size(); ++rank) {
        std::cout << "INFO PV " << rank << "\nINFO NUMPV " << points.size() << "\nINFO DEPTH 1\nINFO EVAL 0\n"
                  << "INFO WINRATE 0.5\nINFO BESTLINE " << points[rank] % 15 << ',' << points[rank] / 15 << "\nINFO PV DONE"
                  << std::endl;
      }
      if (!points.empty()) std::cout << points[0] % 15 << ',' << points[0] / 15 << std::endl;
    } else if (command == "END" && !deaf) {
      return 0;
    }
  }
  while (deaf) std::this_thread::sleep_for(std::chrono::hours(1));
  return 0;
}
