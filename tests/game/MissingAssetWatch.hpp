#pragma once
// Fails the running test on every log line of a file the engine could not find (a misspelt
// name, or a row missing from assets/manifest): the game fixtures keep one for each test. A
// test that loads a missing file on purpose names it with allow(). Lines written while a
// test's own engine::LogCapture lives go to that capture instead.

#include "engine/core/Log.hpp"

#include <gtest/gtest.h>
#include <memory>
#include <regex>
#include <set>
#include <string>

namespace gametest {

class MissingAssetWatch {
  public:
    MissingAssetWatch() : capture_(std::make_unique<engine::LogCapture>()) {}

    // `name` (as the log line quotes it) may be missing in this test.
    void allow(const std::string& name) { allowed_.insert(name); }

    // One failure per not-found line of a name not allowed; stops watching.
    void check()
    {
        if (!capture_) return;
        static const std::regex notFound(R"(not found[^"]*"([^"]*)\"|"([^"]*)\"[^"]*not found)");
        for (const engine::LogRecord& r : capture_->records()) {
            std::smatch m;
            if (!std::regex_search(r.message, m, notFound)) continue;
            const std::string name = m[1].matched ? m[1].str() : m[2].str();
            if (allowed_.count(name)) continue;
            ADD_FAILURE() << "asset not found: [" << r.tag << "] " << r.message
                          << "\n  a misspelt name or a row missing from assets/manifest; a test that loads a "
                             "missing file on purpose says so with allowMissingAsset(\""
                          << name << "\")";
        }
        capture_.reset();
    }

  private:
    std::unique_ptr<engine::LogCapture> capture_;
    std::set<std::string> allowed_;
};

}  // namespace gametest
