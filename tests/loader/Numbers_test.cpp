// Numbers in a scene file read exactly as yaml-cpp reads them: the loader's
// quick path for plain decimals must accept the same texts with the same
// values, and refuse the same ones.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

#include "engine/core/FieldCodec.h"
#include "engine/core/YamlFile.h"

using namespace eng;

namespace {

// Thrown by ThrowingContext when the reader rejects a text. ExpectSameAsYamlCpp catches it and
// turns it into a plain yes or no, which it compares with the result of yaml-cpp's decode.
struct Refused {};

class ThrowingContext final : public LoadContext {
 public:
  [[noreturn]] void Fail(const YAML::Node&, const std::string&) const override { throw Refused{}; }
  GameObject* ResolvePath(const std::string&) override { return nullptr; }
  void Defer(std::function<void()>) override {}
  std::string contentRoot() const override { return {}; }
};

// No expected values stand here, because yaml-cpp supplies them at run time. Several entries sit
// on a type's edge: 2147483647 is the largest 32-bit int and 2147483648 is one past it, while 1e40
// overflows float but fits double.
const char* const kTexts[] = {
    "0",     "12",     "-3",       "007",    "0x1F",  "010",         "+5",         "1.5",   "-0.25", ".5",
    "5.",    "1e3",    "1E-3",     "3e+2",   "-0",    "-0.0",        "1e",         "1.5.2", "e5",    "-",
    "inf",   ".inf",   "-.inf",    ".NaN",   "nan",   "1e40",        "1e-50",      "1e-45", "0.1",   "3.4028235e38",
    "1,5",   " 1",     "1 ",       "--1",    "1-",    "99999999999999999999",      "4294967295",    "4294967296",
    "2147483647",      "2147483648",         "-2147483648",         "-2147483649", "1e308", "1e309", "2.5e-310",
    "0.30000000000000004",             "123456789.123456789",       "",      "abc",  "12abc",
};

template <class T>
void ExpectSameAsYamlCpp(const char* text) {
  SCOPED_TRACE(std::string("text '") + text + "' as " + typeid(T).name());
  // Building the node from a string makes a scalar directly, with no YAML parsing, so the blanks
  // in " 1" and "1 " reach both readers.
  const YAML::Node n(std::string{text});
  T want{};
  const bool wantOk = YAML::convert<T>::decode(n, want);
  T got{};
  ThrowingContext ctx;
  bool gotOk = true;
  try {
    detail::ReadArithmetic(n, got, ctx);
  } catch (const Refused&) {
    gotOk = false;
  }
  ASSERT_EQ(gotOk, wantOk);
  if (!wantOk) return;
  if constexpr (std::is_floating_point_v<T>) {
    // NaN compares unequal even to itself, and its bits may differ between readers, so it is
    // checked by kind only.
    if (std::isnan(want)) {
      EXPECT_TRUE(std::isnan(got));
      return;
    }
    EXPECT_EQ(std::memcmp(&got, &want, sizeof(T)), 0) << got << " vs " << want;  // bit for bit, -0 included
  } else {
    EXPECT_EQ(got, want);
  }
}

}  // namespace

TEST(SceneNumbers, EveryTextReadsAsYamlCppReadsIt) {
  for (const char* t : kTexts) {
    // A fatal assertion in the helper leaves only that call, so the remaining types and texts
    // still run.
    ExpectSameAsYamlCpp<float>(t);
    ExpectSameAsYamlCpp<double>(t);
    ExpectSameAsYamlCpp<int>(t);
    ExpectSameAsYamlCpp<unsigned>(t);
    ExpectSameAsYamlCpp<long>(t);
    ExpectSameAsYamlCpp<short>(t);
    ExpectSameAsYamlCpp<unsigned char>(t);
  }
}
