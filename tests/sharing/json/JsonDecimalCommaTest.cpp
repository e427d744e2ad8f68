// Numbers read the same under a locale whose decimal separator is a comma. The locale is built
// with localedef into a temporary folder (LOCPATH), so the test needs no system-wide locale.
#include "sharing/json/JQJsonParser.h"
#include "sharing/json/PJSONDeserializer.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

namespace {

// Switches LC_NUMERIC to German for the test's duration, restoring what was set before.
class GermanNumbers : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(locales_.isValid());
        QProcess localedef;
        localedef.start(QStringLiteral("localedef"),
                        {"-i", "de_DE", "-f", "UTF-8", locales_.filePath("de_DE.UTF-8")});
        ASSERT_TRUE(localedef.waitForFinished(120000)) << "localedef (package locales) did not run";
        ASSERT_EQ(localedef.exitCode(), 0) << localedef.readAllStandardError().toStdString();
        previous_ = std::setlocale(LC_NUMERIC, nullptr);
        qputenv("LOCPATH", locales_.path().toLocal8Bit());
        ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr);
        // The locale really reads a comma: plain strtod stops at the point.
        ASSERT_EQ(std::strtod("1.5", nullptr), 1.0);
    }

    void TearDown() override
    {
        std::setlocale(LC_NUMERIC, previous_.c_str());
        qunsetenv("LOCPATH");
    }

private:
    QTemporaryDir locales_;
    std::string previous_ = "C";
};

TEST_F(GermanNumbers, BothReadersStillReadAPoint)
{
    const std::optional<json::Value> parsed =
        JQJsonParser().objectWithString(QStringLiteral("[1.5, -2.25e1]"));
    ASSERT_TRUE(parsed);
    EXPECT_EQ((*parsed)[0].toDouble(), 1.5);
    EXPECT_EQ((*parsed)[1].toDouble(), -22.5);

    const std::optional<json::Value> deserialized =
        PJSONDeserializer().deserialize("[1.5, -2.25e1]");
    ASSERT_TRUE(deserialized);
    EXPECT_EQ((*deserialized)[0].toDouble(), 1.5);
    EXPECT_EQ((*deserialized)[1].toDouble(), -22.5);
}

} // namespace
