// `tesselon read FILE [--json] [--from FORMAT]`: the records of a file in
// record order ("-": standard input; gzip/BGZF decompressed).
// Text: a header line, then per record
//   INDEX<TAB>NAME<TAB>LENGTH<TAB>TYPE<TAB>TYPE_NAME<TAB>FLAGS<TAB>ACCESSION<TAB>DESCRIPTION
// with TYPE_NAME one of DNA, RNA, protein, nucleotide (ambiguous DNA/RNA),
// unknown; on a terminal, control bytes in texts print as \xNN.
// JSON: an array of {name, description, accession, length, type, type_name,
// flags, gi (integer or null), sequence}; texts pass through byte for byte.
// Errors (missing, unreadable, unrecognised file) are one line each; a file
// from which no record could be read exits 3, like `convert`.

#include "cli/CliHost.h"
#include "cli/Commands.h"
#include "cli/FormatArg.h"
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

// A text field of the table: on a terminal control bytes are escaped; in a
// pipe, tabs and line ends would still break the columns, so those are.
std::string Field(const CString& s)
{
    std::string text = Str(s);
    if (TerminalOutput())
        return CliPrintable(text);
    for (char& c : text)
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
    return text;
}

const char* TypeName(int nType)
{
    switch (nType)
    {
    case SEQTYPE_DNA:
        return "DNA";
    case SEQTYPE_RNA:
        return "RNA";
    case SEQTYPE_PROTEIN:
        return "protein";
    case SEQTYPE_NUCLEOTIDE:
        return "nucleotide";
    case SEQTYPE_UNKNOWN:
        return "unknown";
    default:
        return "-";
    }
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
            .Member("type_name", TypeName(seq->m_nType))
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
    std::cout << "#\tNAME\tLENGTH\tTYPE\tTYPE_NAME\tFLAGS\tACCESSION\tDESCRIPTION\n";
    for (int i = 0; i < static_cast<int>(records.GetSize()); ++i)
    {
        const CSequence* seq = static_cast<const CSequence*>(records[i]);
        std::cout << i << '\t' << Field(seq->m_strName) << '\t' << seq->m_nLength << '\t' << seq->m_nType << '\t'
                  << TypeName(seq->m_nType) << '\t' << seq->m_nFlags << '\t' << Field(seq->m_strAccession) << '\t'
                  << Field(seq->m_strDescription) << '\n';
    }
}

int RunRead(const std::string& path, bool bJson, const std::string& from)
{
    int nFrom = -1;
    if (!from.empty() && (nFrom = ParseFormatArg(from)) < 0)
    {
        CliError(from, "unknown format for --from (tesselon formats lists them)");
        return CLI_EXIT_USAGE;
    }
    InputFile input;
    CSeqio seqio;
    if (const int code = input.Open(seqio, path, true, nFrom); code != CLI_EXIT_DONE)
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
    if (records.GetSize() == 0)
    {
        CliError(path, "no sequences read");
        return CLI_EXIT_UNREADABLE;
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
        std::string from;
    };
    auto args = std::make_shared<Args>();
    CLI::App* cmd = app.add_subcommand("read", "Print the records of a sequence file");
    cmd->add_option("FILE", args->file, "The file to read (- for standard input)")->required();
    cmd->add_flag("--json", args->json, "Print a JSON array");
    cmd->add_option("--from", args->from, "Read the file as this format instead of recognising it")
        ->type_name("FORMAT");
    cmd->callback([args]() { Finish(RunRead(args->file, args->json, args->from)); });
}
