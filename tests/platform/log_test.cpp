/*
 * Checks where log lines go: to the standard streams with a level prefix, or into the innermost
 * live LogCapture. Both redirections end with their scope, so the tests depend on the order in
 * which those objects are created and destroyed.
 */
#include "platform/log.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

namespace rw::log {
namespace {

// Points a standard stream at a string for the test's lifetime.
class StreamRedirect {
 public:
  explicit StreamRedirect(std::ostream& stream)
      : stream_(stream), saved_(stream.rdbuf(text_.rdbuf())) {}
  // Without this the stream would keep pointing at a destroyed buffer.
  ~StreamRedirect() { stream_.rdbuf(saved_); }
  std::string text() const { return text_.str(); }

 private:
  std::ostream& stream_;
  std::ostringstream text_;
  std::streambuf* saved_;
};

TEST(LogTest, WritesInfoToStdoutAndErrorsToStderrAsPrefixedLines) {
  StreamRedirect out(std::cout);
  StreamRedirect err(std::cerr);
  Info("ad finished");
  Error("ad failed");
  EXPECT_EQ("info: ad finished\n", out.text());
  EXPECT_EQ("error: ad failed\n", err.text());
}

TEST(LogTest, CaptureCollectsLinesInsteadOfPrinting) {
  StreamRedirect out(std::cout);
  LogCapture capture;
  Info("one");
  Error("two");
  ASSERT_EQ(2u, capture.lines().size());
  EXPECT_EQ(Level::kInfo, capture.lines()[0].level);
  EXPECT_EQ("one", capture.lines()[0].text);
  EXPECT_EQ(Level::kError, capture.lines()[1].level);
  EXPECT_EQ("two", capture.lines()[1].text);
  EXPECT_EQ("", out.text());
}

TEST(LogTest, NestedCaptureHandsBackToTheOuterOneWhenItEnds) {
  LogCapture outer;
  {
    LogCapture inner;
    Info("inner");
    ASSERT_EQ(1u, inner.lines().size());
  }
  Info("outer");
  ASSERT_EQ(1u, outer.lines().size());
  EXPECT_EQ("outer", outer.lines()[0].text);
}

}  // namespace
}  // namespace rw::log
