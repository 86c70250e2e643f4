/*
 * Collects every command that registers itself, picks an optional leading `--root DIR`, and runs
 * the command named by the next word with the words after it. Each command file holds a static
 * Registrar whose constructor appends to the registry before main runs. The root is found from the
 * current directory only once a command has matched, and every root ends with jobs::kSep. A
 * missing or unknown command prints the usage and returns 2.
 */
#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "cli/command.h"
#include "jobs/folders.h"

namespace zenko::cli {
namespace {

// A function-local static exists on first call, so Registrar constructors in other files can
// append whatever order static objects are built in.
std::vector<CommandInfo>& registry() {
  static std::vector<CommandInfo> r;
  return r;
}

void printUsage(std::ostream& os) {
  os << "usage: zenko-cli [--root DIR] COMMAND ...\n";
  // An empty usage prints no trailing space.
  for (const auto& c : commands()) os << "  " << c.name << (*c.usage ? " " : "") << c.usage << "\n";
}

}  // namespace

Registrar::Registrar(CommandInfo info) { registry().push_back(info); }

const std::vector<CommandInfo>& commands() { return registry(); }

int usageError(Context& ctx, const char* name) {
  // An unknown name prints nothing, but the result is still 2.
  for (const auto& c : commands())
    if (std::string(c.name) == name) ctx.err << "usage: zenko-cli " << c.name << " " << c.usage << "\n";
  return 2;
}

int fail(Context& ctx, const std::string& message) {
  ctx.err << message << "\n";
  return 1;
}

}  // namespace zenko::cli

int main(int argc, char** argv) {
  using namespace zenko;
  // Past a file-size limit a write then fails as on a full disk, and is cleaned up as then,
  // instead of the signal ending the program half way through a rewrite.
  signal(SIGXFSZ, SIG_IGN);
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string root;
  bool haveRoot = false;
  if (args.size() >= 2 && args[0] == "--root") {
    // An empty DIR means the current directory, so `--root ""` becomes "." plus the separator.
    root = args[1].empty() ? std::string(".") : args[1];
    if (root.back() != jobs::kSep) root += jobs::kSep;
    haveRoot = true;
    args.erase(args.begin(), args.begin() + 2);
  }
  if (args.empty()) {
    cli::printUsage(std::cerr);
    return 2;
  }
  if (args[0] == "--help" || args[0] == "-h") {
    cli::printUsage(std::cout);
    return 0;
  }
  for (const auto& c : cli::commands()) {
    if (args[0] != c.name) continue;
    // Resolved only here, so help and unknown commands never fail for want of a root.
    if (!haveRoot) {
      auto r = jobs::rootFromCurrentDir();
      if (!r) {
        std::cerr << r.message() << "\n";
        return 1;
      }
      root = *r;
    }
    cli::Context ctx{root, std::cout, std::cerr};
    return c.run(ctx, std::vector<std::string>(args.begin() + 1, args.end()));
  }
  std::cerr << "zenko-cli: unknown command " << args[0] << "\n";
  cli::printUsage(std::cerr);
  return 2;
}
