#pragma once
// zenko-cli commands. Each command file registers itself, so adding one touches no other file.

#include <iosfwd>
#include <string>
#include <vector>

namespace zenko::cli {

struct Context {
  std::string root;  // ends with a path separator
  std::ostream& out;
  std::ostream& err;
};

// Returns the exit status: 0 done, 1 the operation failed (message on err), 2 usage error.
using CommandFn = int (*)(Context& ctx, const std::vector<std::string>& args);

struct CommandInfo {
  const char* name;
  const char* usage;
  CommandFn run;
};

struct Registrar {
  explicit Registrar(CommandInfo info);
};

const std::vector<CommandInfo>& commands();

// Helper: prints "usage: zenko-cli NAME USAGE" and returns 2.
int usageError(Context& ctx, const char* name);
// Helper: prints the operation's message on err and returns 1.
int fail(Context& ctx, const std::string& message);

}  // namespace zenko::cli
