/*
 * Builds a configuration file from JSON wizard answers, in the wizard's order. The file is read
 * and size-checked, parsed into a property sheet, and checked by AnswerCheck. The sheet is then
 * written into a new document, which is saved, and the channel hand-out summary is printed. Codes
 * the definitions lack are left out of the file, which is still saved, yet the exit status is
 * Failed.
 */
#include "commands/CmdNew.h"

#include "CliSession.h"
#include "ExitCode.h"
#include "document/CTarn3Doc.h"
#include "platform/FileIo.h"
#include "wizard/AnswerCheck.h"
#include "wizard/CTV3PropertySheet.h"
#include "wizard/ChannelHandOut.h"
#include "wizard/ConfigurationWriter.h"
#include "wizard/HandOutSummary.h"
#include "wizard/WizardAnswersJson.h"

#include <iostream>

namespace velquist::cli {

CLI::App* CmdNew::Register(CLI::App& parent)
{
    auto* sub = parent.add_subcommand("new", "Build a new configuration from the wizard's answers in a JSON file");
    sub->add_option("--answers", m_answers, "the answers (see the README for the keys)")
        ->required()
        ->check(CLI::ExistingFile);
    sub->add_option("out", m_out, "the configuration file to write")->required();
    return sub;
}

int CmdNew::Run(CliSession& session)
{
    std::error_code ec;
    const auto size = std::filesystem::file_size(m_answers, ec);
    // A file larger than WizardAnswersJson::kMaxSize, or one whose size cannot be taken, is never
    // read; both cases share the error below with an unreadable file.
    const auto data = ec || size > WizardAnswersJson::kMaxSize ? std::nullopt : FileIo::ReadAll(m_answers);
    if (!data) {
        session.Error("cannot read " + m_answers.string() + ": not a file of answers");
        return ExitCode::Failed;
    }
    CTV3PropertySheet sheet;
    std::string error;
    // The bytes are viewed as text without copying; Read either fills the sheet or sets error and
    // returns false.
    if (!WizardAnswersJson::Read(std::string_view(reinterpret_cast<const char*>(data->data()), data->size()), sheet,
                                 error)) {
        session.Error(m_answers.string() + ": " + error);
        return ExitCode::Failed;
    }
    // The wizard's own message, as its page would show it.
    if (const std::string problem = AnswerCheck::Check(sheet); !problem.empty()) {
        session.Line().Print(problem);
        return ExitCode::Failed;
    }
    // The output path is checked only after the answers pass, so a refused answer file is reported
    // first.
    if (!session.CanSaveTo(m_out))
        return ExitCode::Failed;
    auto doc = session.NewDocument();
    if (!doc)
        return ExitCode::Failed;

    const std::vector<std::string> missing = ConfigurationWriter::WriteResult(sheet, *doc);
    if (!doc->SaveFile(m_out, error)) {
        session.Error("cannot save " + m_out.string() + ": " + error);
        return ExitCode::Failed;
    }
    // The summary is printed after a successful save and before missing codes are reported, so it
    // appears both on success and on the missing-codes failure.
    std::cout << HandOutSummary::Text(HandOutSummary::Lines(ChannelHandOut(sheet), doc.get()));
    std::cout.flush();
    if (missing.empty())
        return ExitCode::Ok;
    // Written without them: the person learns which codes the definitions do not have.
    std::string names;
    for (const std::string& code : missing)
        names += (names.empty() ? "" : ", ") + code;
    session.Error(std::to_string(missing.size()) + " codes have no definition and were not written: " + names);
    return ExitCode::Failed;
}

} // namespace velquist::cli
