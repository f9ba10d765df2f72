// `tesselon read FILE [--json]`: the records of a file in record order.
// Text: a header line, then per record
//   INDEX<TAB>NAME<TAB>LENGTH<TAB>TYPE<TAB>FLAGS<TAB>ACCESSION<TAB>DESCRIPTION
// JSON: an array of {name, description, accession, length, type, flags,
// gi (integer or null), sequence}; texts pass through byte for byte.
// Errors (missing, unreadable, unrecognised file) are one line each.

#include "cli/CliHost.h"
#include "cli/Commands.h"
#include "cli/InputFile.h"
#include "cli/Json.h"
#include "conversion/Sequence.h"

#include <iostream>
#include <memory>
#include <string>

namespace
{

std::string Str(const CString& s)
{
    return std::string(static_cast<const char*>(s), static_cast<size_t>(s.GetLength()));
}

void PrintJson(const CPtrArray& records)
{
    JsonWriter json;
    json.BeginArray();
    for (int i = 0; i < static_cast<int>(records.GetSize()); ++i)
    {
        const CSequence* seq = static_cast<const CSequence*>(records[i]);
        json.BeginObject()
            .Member("name", Str(seq->m_strName))
            .Member("description", Str(seq->m_strDescription))
            .Member("accession", Str(seq->m_strAccession))
            .Member("length", seq->m_nLength)
            .Member("type", seq->m_nType)
            .Member("flags", seq->m_nFlags)
            .Key("gi");
        if (seq->m_pGenInfo != nullptr)
            json.Int(*seq->m_pGenInfo);
        else
            json.Null();
        json.Member("sequence", Str(seq->m_strSequence)).EndObject();
    }
    json.EndArray();
    std::cout << json.Text() << '\n';
}

void PrintTable(const CPtrArray& records)
{
    std::cout << "#\tNAME\tLENGTH\tTYPE\tFLAGS\tACCESSION\tDESCRIPTION\n";
    for (int i = 0; i < static_cast<int>(records.GetSize()); ++i)
    {
        const CSequence* seq = static_cast<const CSequence*>(records[i]);
        std::cout << i << '\t' << Str(seq->m_strName) << '\t' << seq->m_nLength << '\t' << seq->m_nType << '\t'
                  << seq->m_nFlags << '\t' << Str(seq->m_strAccession) << '\t' << Str(seq->m_strDescription)
                  << '\n';
    }
}

int RunRead(const std::string& path, bool bJson)
{
    CSeqio seqio;
    if (const int code = OpenForReading(seqio, path); code != CLI_EXIT_DONE)
        return code;
    CPtrArray records;
    try
    {
        seqio.GetSeqArray(&records);
    }
    catch (CUserException&)
    {
        // The reader has shown its message box already.
        DeleteRecords(records);
        return CLI_EXIT_UNREADABLE;
    }
    catch (CFileException&)
    {
        DeleteRecords(records);
        CliError(path, "error reading the file");
        return CLI_EXIT_UNREADABLE;
    }
    if (CliHost::Interrupted())
    {
        DeleteRecords(records);
        CliError(path, "cancelled");
        return CLI_EXIT_NOT_WRITTEN;
    }
    if (bJson)
        PrintJson(records);
    else
        PrintTable(records);
    DeleteRecords(records);
    return CLI_EXIT_DONE;
}

}  // namespace

void AddReadCommand(CLI::App& app)
{
    struct Args
    {
        std::string file;
        bool json = false;
    };
    auto args = std::make_shared<Args>();
    CLI::App* cmd = app.add_subcommand("read", "Print the records of a sequence file");
    cmd->add_option("FILE", args->file, "The file to read")->required();
    cmd->add_flag("--json", args->json, "Print a JSON array");
    cmd->callback([args]() { Finish(RunRead(args->file, args->json)); });
}
