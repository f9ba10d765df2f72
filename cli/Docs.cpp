/*
 * Builds a roff manual page and a bash completion script from the CLI11 definitions of the
 * application and its subcommands, and WriteDocs writes both texts into one folder. Option names,
 * value types and descriptions are read from the registered options, so either text follows any
 * option added or changed elsewhere. The completion script also lists every format alias in the
 * catalogue. Every text from those definitions passes through Roff before it reaches the page.
 */
#include "cli/Docs.h"

#include "cli/Commands.h"
#include "cli/FormatArg.h"
#include "conversion/Seqio.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#ifndef TESSELON_VERSION_STRING
// Used when the build does not define a version, so the .TH line still has a value.
#define TESSELON_VERSION_STRING "0"
#endif

namespace
{

// Text for roff: backslashes and minus signs escaped, no line starting with
// a control character.
std::string Roff(const std::string& text)
{
    // Each backslash becomes \e and each minus becomes \-; for example a-b\c gives a\-b\ec.
    std::string out;
    for (const char c : text)
    {
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    // A leading dot or apostrophe would make roff read the line as a request, so \& is put in
    // front of it. Only the first character of the whole text is checked.
    if (!out.empty() && (out[0] == '.' || out[0] == '\''))
        out.insert(0, "\\&");
    return out;
}

// CLI11 gives hidden options an empty group, so those are left out. bPositional picks either the
// positional arguments or the named options.
std::vector<const CLI::Option*> VisibleOptions(const CLI::App& app, bool bPositional)
{
    std::vector<const CLI::Option*> options;
    for (const CLI::Option* opt : app.get_options())
    {
        if (opt->get_group().empty() || opt->get_positional() != bPositional)
            continue;
        options.push_back(opt);
    }
    return options;
}

// Flags have no type name; every option with a value has one.
bool TakesValue(const CLI::Option* opt)
{
    // Relies on flags being registered without a type name; an option with a value but an empty
    // type name would be treated as a flag.
    return !opt->get_type_name().empty();
}

// "--to FORMAT", "-q, --quiet", "IN".
std::string OptionSynopsis(const CLI::Option* opt)
{
    // Short names come before long names. A type reported as TEXT is shown as VALUE.
    if (opt->get_positional())
        return "\\fI" + Roff(opt->get_name()) + "\\fR";
    std::string names;
    for (const std::string& s : opt->get_snames())
        names += (names.empty() ? "\\fB\\-" : ", \\fB\\-") + Roff(s) + "\\fR";
    for (const std::string& l : opt->get_lnames())
        names += (names.empty() ? "\\fB\\-\\-" : ", \\fB\\-\\-") + Roff(l) + "\\fR";
    if (TakesValue(opt))
    {
        std::string type = opt->get_type_name();
        if (type == "TEXT")
            type = "VALUE";
        names += " \\fI" + Roff(type) + "\\fR";
    }
    return names;
}

void ManOptions(std::ostringstream& out, const CLI::App& app)
{
    // Positional arguments are listed first, then named options; --help is left out of every list.
    for (const bool bPositional : {true, false})
    {
        for (const CLI::Option* opt : VisibleOptions(app, bPositional))
        {
            if (opt->get_name() == "--help")
                continue;
            out << ".TP\n" << OptionSynopsis(opt) << "\n" << Roff(opt->get_description()) << "\n";
        }
    }
}

// Collects short names as -x and long names as --name. When bValueOnly is false, a subcommand's
// own --help is dropped: the top-level --help is appended to each subcommand's list later, which
// would otherwise offer it twice.
std::vector<std::string> LongNames(const CLI::App& app, bool bValueOnly)
{
    std::vector<std::string> names;
    for (const CLI::Option* opt : app.get_options())
    {
        if (opt->get_positional() || (!bValueOnly && opt->get_name() == "--help" && app.get_parent() != nullptr))
            continue;
        const bool bValue = TakesValue(opt);
        if (bValueOnly && !bValue)
            continue;
        for (const std::string& s : opt->get_snames())
            names.push_back("-" + s);
        for (const std::string& l : opt->get_lnames())
            names.push_back("--" + l);
    }
    return names;
}

std::string Join(const std::vector<std::string>& words)
{
    std::string out;
    for (const std::string& w : words)
        out += (out.empty() ? "" : " ") + w;
    return out;
}

}  // namespace

std::string ManPage(const CLI::App& app)
{
    std::ostringstream out;
    out << ".TH TESSELON 1 \"\" \"tesselon " << TESSELON_VERSION_STRING << "\" \"User Commands\"\n"
        << ".SH NAME\ntesselon \\- read, recognise and convert sequence files\n"
        << ".SH SYNOPSIS\n";
    // An empty filter returns every subcommand. Each one gets a synopsis line with its positional
    // arguments, and "..." follows an argument that accepts more than one item.
    for (const CLI::App* sub : app.get_subcommands({}))
    {
        out << ".B tesselon\n[\\fIOPTIONS\\fR] \\fB" << Roff(sub->get_name()) << "\\fR";
        for (const CLI::Option* opt : VisibleOptions(*sub, true))
            out << " \\fI" << Roff(opt->get_name()) << "\\fR" << (opt->get_items_expected_max() > 1 ? "..." : "");
        out << " [\\fIOPTIONS\\fR]\n.br\n";
    }
    out << ".SH DESCRIPTION\n"
        << Roff(app.get_description()) << "\n"
        << ".PP\nThe format of an input file is recognised from its content; gzip and BGZF input is "
           "decompressed first. \\fB\\-\\fR as a file name reads standard input or writes standard output. "
           "The output appears whole or not at all: a regular file is written beside its final place and "
           "renamed into it, keeping the permissions of the file it replaces; a symbolic link is written "
           "through to its target; FIFOs, character devices and standard output are written into, never "
           "replaced.\n"
        << ".PP\nFORMAT is a catalogue index, a catalogue name in any case, or an alias; "
           "\\fBtesselon formats\\fR lists them.\n"
        << ".SH OPTIONS\n";
    ManOptions(out, app);
    out << ".SH COMMANDS\n";
    for (const CLI::App* sub : app.get_subcommands({}))
    {
        out << ".SS " << Roff(sub->get_name()) << "\n" << Roff(sub->get_description()) << "\n";
        ManOptions(out, *sub);
    }
    // The numbers match the CliExitCode values.
    out << ".SH EXIT STATUS\n"
        << ".TP\n0\ndone\n"
        << ".TP\n1\nnot written, or cancelled (Ctrl\\-C, SIGTERM, SIGHUP)\n"
        << ".TP\n2\nusage error\n"
        << ".TP\n3\ninput not recognised or unreadable\n"
        << ".TP\n4\nthe format cannot do that (not readable, not writable, not a trace format)\n"
        << ".PP\nA batch (\\fBconvert \\-O\\fR) exits with the code of its first failed input.\n"
        << ".SH ENVIRONMENT\n"
        << ".TP\nXDG_CONFIG_HOME\nthe folder of the settings file Tesselon/Tesselon.ini (default ~/.config)\n"
        << ".TP\nSOURCE_DATE_EPOCH\nthe clock for dates written into files, in seconds since 1970\n"
        << ".TP\nTMPDIR\nthe folder for spooled standard input and decompressed input\n"
        << ".SH FILES\n.TP\n~/.config/Tesselon/Tesselon.ini\nthe stored settings; options change them for one run "
           "only\n";
    return out.str();
}

std::string BashCompletion(const CLI::App& app)
{
    CSeqio seqio;
    // A std::set drops aliases shared by several formats and sorts the rest, so the completion
    // word list has no repeats.
    std::set<std::string> formats;
    for (int i = 0; i < seqio.GetFormatCount(); ++i)
        for (const std::string_view alias : FormatAliases(i))
            formats.emplace(alias);
    std::vector<std::string> subNames;
    for (const CLI::App* sub : app.get_subcommands({}))
        subNames.push_back(sub->get_name());

    std::ostringstream out;
    // The loop in the generated script finds the first earlier word that names a subcommand, so
    // completion can follow that subcommand's options.
    out << "# bash completion for tesselon, made from its option definitions\n"
        << "_tesselon()\n{\n"
        << "    local cur=\"${COMP_WORDS[COMP_CWORD]}\" prev=\"${COMP_WORDS[COMP_CWORD-1]}\" cmd=\"\" i\n"
        << "    for ((i = 1; i < COMP_CWORD; i++)); do\n"
        << "        case \"${COMP_WORDS[i]}\" in\n"
        << "            " << [&] {
               std::string s;
               for (const std::string& n : subNames)
                   s += (s.empty() ? "" : "|") + n;
               return s;
           }() << ") cmd=\"${COMP_WORDS[i]}\"; break ;;\n"
        << "        esac\n    done\n"
        << "    case \"$prev\" in\n"
        << "        --to|--from) COMPREPLY=($(compgen -W \"" << Join({formats.begin(), formats.end()})
        << "\" -- \"$cur\")); return ;;\n"
        << "        --line-end) COMPREPLY=($(compgen -W \"lf crlf cr\" -- \"$cur\")); return ;;\n"
        << "        -O|--output-dir) COMPREPLY=($(compgen -d -- \"$cur\")); return ;;\n";
    // Every option that takes a value gets file-name completion after it, except the ones handled
    // by the cases written just above.
    std::set<std::string> valueOptions;
    for (const CLI::App* sub : app.get_subcommands({}))
        for (const std::string& n : LongNames(*sub, true))
            valueOptions.insert(n);
    for (const std::string& n : LongNames(app, true))
        valueOptions.insert(n);
    // Those options already have their own case, so they are removed here to keep them out of the
    // generic file-name pattern.
    for (const char* known : {"--to", "--from", "--line-end", "-O", "--output-dir"})
        valueOptions.erase(known);
    // With no remaining options, no case line is written, because an empty pattern would not be
    // valid in bash.
    if (!valueOptions.empty())
    {
        std::string alternatives;
        for (const std::string& n : valueOptions)
            alternatives += (alternatives.empty() ? "" : "|") + n;
        out << "        " << alternatives << ") COMPREPLY=($(compgen -f -- \"$cur\")); return ;;\n";
    }
    out << "    esac\n"
        << "    case \"$cmd\" in\n"
        << "        \"\") COMPREPLY=($(compgen -W \"" << Join(subNames) << " " << Join(LongNames(app, false))
        << "\" -- \"$cur\")) ;;\n";
    for (const CLI::App* sub : app.get_subcommands({}))
    {
        // Inside a subcommand, the words offered are its own options followed by the top-level
        // options.
        std::vector<std::string> names = LongNames(*sub, false);
        for (const std::string& n : LongNames(app, false))
            names.push_back(n);
        out << "        " << sub->get_name() << ")\n"
            << "            if [[ \"$cur\" == -* ]]; then\n"
            << "                COMPREPLY=($(compgen -W \"" << Join(names) << "\" -- \"$cur\"))\n"
            << "            else\n"
            << "                COMPREPLY=($(compgen -f -- \"$cur\"))\n"
            << "            fi ;;\n";
    }
    out << "    esac\n}\ncomplete -o filenames -F _tesselon tesselon\n";
    return out.str();
}

bool WriteDocs(const CLI::App& app, const std::string& dir)
{
    // Both texts are built before either file is opened.
    const std::pair<std::string, std::string> files[] = {{dir + "/tesselon.1", ManPage(app)},
                                                         {dir + "/tesselon.bash", BashCompletion(app)}};
    // The loop stops at the first file that fails. If the second file fails, the first has already
    // been written.
    for (const auto& [path, text] : files)
    {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file << text;
        if (!file.flush())
        {
            // A failed stream does not always set errno, so EIO stands in and the message never
            // reads as a success text.
            CliError(path, std::strerror(errno != 0 ? errno : EIO));
            return false;
        }
    }
    return true;
}
