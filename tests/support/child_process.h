// Programs a test starts (Xvfb, quellix): they die with the test process even
// when it dies abruptly, and keep off its output, which the test runner reads.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace x11test {

// command[0] is looked up on PATH. environment: the whole environment, or
// empty for the test's own. Standard output and error go to the files named
// (nowhere when empty). user: the user it runs as (root gives its rights up
// for it), or -1 for the test's own. -1 when it cannot be started.
pid_t StartChild(const std::vector<std::string>& command, const std::vector<std::string>& environment,
                 const std::string& outputFile, const std::string& errorFile, uid_t user = uid_t(-1));

}  // namespace x11test
