// OAuthlibCheck: the requests go to the checker in a temporary file and the verdicts come back on
// its output, read through popen (no Qt objects, so any thread will do).
#include "sharing/fakes/OAuthlibCheck.h"

#include "support/TestData.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <fstream>

namespace testsupport {
namespace {

const char* const python = "/usr/bin/python3";

std::filesystem::path checkerPath()
{
    // The script is found relative to the test data directory.
    return std::filesystem::path(QUORVEL_TEST_DATA_DIR) / ".." / "sharing" / "fakes" /
           "oauth_check.py";
}

QString text(const std::string& value)
{
    return QString::fromStdString(value);
}

// Fields travel as [name, value] arrays, which keeps their order and any duplicates.
QJsonArray fieldsJson(const std::vector<std::pair<std::string, std::string>>& fields)
{
    QJsonArray list;
    for (const auto& [name, value] : fields)
        list.append(QJsonArray{text(name), text(value)});
    return list;
}

QByteArray requestsJson(const std::vector<OAuthlibCheck::Sample>& samples)
{
    QJsonArray list;
    for (const auto& sample : samples) {
        list.append(QJsonObject{
            {"method", text(sample.method)},
            {"url", text(sample.url)},
            {"authorization", text(sample.authorization)},
            {"body", QString::fromLatin1(sample.body.data(), qsizetype(sample.body.size()))},
            {"contentType", text(sample.contentType)},
            {"consumerSecret", text(sample.consumerSecret)},
            {"tokenSecret", text(sample.tokenSecret)},
            {"formFields", fieldsJson(sample.formFields)}});
    }
    return QJsonDocument(list).toJson(QJsonDocument::Compact);
}

std::optional<std::string> runChecker(const std::filesystem::path& input)
{
    std::string command = python;
    // Each argument is wrapped in single quotes for the shell that popen uses.
    for (const std::filesystem::path& argument : {checkerPath(), input})
        command.append(" '").append(argument.string()).append("'");
    FILE* output = ::popen(command.c_str(), "r");
    if (!output)
        return std::nullopt;
    std::string answer;
    char buffer[4096];
    // Reading stops when fread returns 0, at end of output or on error.
    while (const std::size_t count = std::fread(buffer, 1, sizeof buffer, output))
        answer.append(buffer, count);
    // A nonzero exit status discards whatever the checker printed.
    if (::pclose(output) != 0)
        return std::nullopt;
    return answer;
}

OAuthlibCheck::Verdict verdictOf(const QJsonObject& object)
{
    OAuthlibCheck::Verdict verdict;
    // Missing keys leave false or empty values.
    verdict.valid = object.value("valid").toBool();
    verdict.baseString = object.value("baseString").toString().toStdString();
    verdict.error = object.value("error").toString().toStdString();
    const QJsonObject oauth = object.value("oauth").toObject();
    // Non-string values become empty strings.
    for (auto it = oauth.begin(); it != oauth.end(); ++it)
        verdict.oauth.emplace_back(it.key().toStdString(), it.value().toString().toStdString());
    return verdict;
}

} // namespace

// The first matching name wins. An absent parameter and an empty one both give "".
std::string OAuthlibCheck::Verdict::oauthValue(const std::string& name) const
{
    for (const auto& [key, value] : oauth) {
        if (key == name)
            return value;
    }
    return {};
}

std::optional<std::vector<OAuthlibCheck::Verdict>>
OAuthlibCheck::check(const std::vector<Sample>& samples)
{
    ScratchDir folder;
    // The samples reach the checker as one JSON array in a file inside a ScratchDir folder.
    const std::filesystem::path input = folder.path() / "requests.json";
    const QByteArray json = requestsJson(samples);
    // The temporary stream is flushed and closed at the end of this statement, before the checker
    // starts.
    std::ofstream(input, std::ios::binary).write(json.constData(), json.size());
    const std::optional<std::string> answer = runChecker(input);
    if (!answer)
        return std::nullopt;
    // Output that is not a JSON array reads as an empty array, which the size check then rejects
    // unless no samples were sent.
    const QJsonArray list = QJsonDocument::fromJson(QByteArray::fromStdString(*answer)).array();
    // Verdicts are matched to samples by position, so the counts must agree.
    if (list.size() != qsizetype(samples.size()))
        return std::nullopt;
    std::vector<Verdict> verdicts;
    for (const QJsonValue& value : list)
        verdicts.push_back(verdictOf(value.toObject()));
    return verdicts;
}

std::optional<OAuthlibCheck::Verdict> OAuthlibCheck::check(const Sample& sample)
{
    auto verdicts = check(std::vector<Sample>{sample});
    if (!verdicts)
        return std::nullopt;
    // The size check guarantees exactly one verdict here.
    return verdicts->front();
}

} // namespace testsupport
