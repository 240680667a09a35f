// The options of every command, from the one table the command lines are
// read by (Commands()): each is told by the command's --help, offered by the
// bash completion and written in the manual page, and none of them tells of
// an option no command takes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/run.h"

#ifndef DSCALC_CLI_DIR
#error "DSCALC_CLI_DIR is set by the build"
#endif

namespace dscalc::cli {
namespace {

namespace fs = std::filesystem;
using Names = std::set<std::string>;

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// The long options a text names, without their "--": "--min-sep" in a
// help, "\-\-min\-sep" in the manual page's source.
Names LongOptions(std::string text) {
    for (std::size_t at; (at = text.find("\\-")) != std::string::npos;) text.replace(at, 2, "-");
    static const std::regex option("--([a-z][a-z0-9]*(-[a-z0-9]+)*)");
    Names names;
    for (std::sregex_iterator it(text.begin(), text.end(), option), end; it != end; ++it) {
        names.insert((*it)[1]);
    }
    return names;
}

Names NamesOf(const std::vector<KnownOption>& options) {
    Names names;
    for (const KnownOption& option : options) names.insert(option.name);
    return names;
}

// What a command is typed as before its options: "julian" for "julian
// --to-date" too, whose flag is one of julian's options.
std::string Typed(const std::string& command) { return command.substr(0, command.find(" --")); }

// The options of everything typed alike: "julian" takes those of both ways.
std::map<std::string, Names> OptionsByTyped() {
    std::map<std::string, Names> byTyped;
    for (const Command& command : Commands()) {
        byTyped[Typed(command.name)].merge(NamesOf(command.options));
    }
    return byTyped;
}

std::string Joined(const Names& names) {
    std::string text;
    for (const std::string& name : names) text += " " + name;
    return text;
}

TEST(CommandOptions, EachCommandsOptionsHaveNamesOfTheirOwn) {
    for (const Command& command : Commands()) {
        EXPECT_EQ(NamesOf(command.options).size(), command.options.size()) << command.name;
        EXPECT_TRUE(NamesOf(command.options).count("help")) << command.name;
        EXPECT_TRUE(NamesOf(command.options).count("version")) << command.name;
    }
}

TEST(CommandOptions, TheHelpTellsOfEveryOptionAndOfNoOther) {
    const std::map<std::string, Names> byTyped = OptionsByTyped();
    for (const Command& command : Commands()) {
        std::vector<std::string> arguments = Words(command.name);
        arguments.push_back("--help");
        std::istringstream in;
        std::ostringstream out, err;
        ASSERT_EQ(cli::Run(arguments, in, out, err), kAllGiven) << command.name;
        const Names told = LongOptions(out.str());
        for (const std::string& name : NamesOf(command.options)) {
            EXPECT_TRUE(told.count(name)) << "dscalc " << command.name << " --help: no --" << name;
        }
        for (const std::string& name : told) {
            EXPECT_TRUE(byTyped.at(Typed(command.name)).count(name))
                << "dscalc " << command.name << " --help tells of --" << name;
        }
    }
}

// What the bash completion offers after `dscalc WORDS... CURRENT`, run by
// bash itself with the two helpers it takes from bash-completion stood in
// for.
Names Offered(const std::vector<std::string>& words, const std::string& current) {
    // A name of this process's own: other builds' tests may run beside it.
    const fs::path script = fs::temp_directory_path() /
                            ("dscalc_options_test_completion_" + std::to_string(getpid()) + ".sh");
    {
        std::ofstream out(script, std::ios::binary);
        out << "_init_completion() {\n"
               "    words=(\"${COMP_WORDS[@]}\"); cword=$COMP_CWORD\n"
               "    cur=${COMP_WORDS[COMP_CWORD]}; prev=${COMP_WORDS[COMP_CWORD-1]}\n"
               "}\n"
               "_filedir() { :; }\n"
               "source '" DSCALC_CLI_DIR
               "/dscalc.bash-completion'\n"
               "COMP_WORDS=(dscalc";
        for (const std::string& word : words) out << " '" << word << "'";
        out << " '" << current << "')\nCOMP_CWORD=" << words.size() + 1
            << "\n_dscalc\nprintf '%s\\n' \"${COMPREPLY[@]}\"\n";
    }
    Names offered;
    FILE* bash = popen(("env -u BASH_ENV bash --norc --noprofile " + script.string()).c_str(), "r");
    if (!bash) return offered;
    std::string line;
    for (int c; (c = std::fgetc(bash)) != EOF;) {
        if (c != '\n') {
            line += static_cast<char>(c);
            continue;
        }
        if (!line.empty()) offered.insert(line);
        line.clear();
    }
    EXPECT_EQ(pclose(bash), 0);
    fs::remove(script);
    return offered;
}

Names WithoutDashes(const Names& offered) {
    Names names;
    for (const std::string& option : offered) {
        names.insert(option.rfind("--", 0) == 0 ? option.substr(2) : "?" + option);
    }
    return names;
}

TEST(CommandOptions, TheBashCompletionOffersEveryOptionAndNoOther) {
    Names commands = {"--help", "--version"}, logCommands;
    for (const auto& [typed, options] : OptionsByTyped()) {
        const std::vector<std::string> words = Words(typed);
        commands.insert(words.front());
        if (words.size() == 2) logCommands.insert(words[1]);
        EXPECT_EQ(Joined(WithoutDashes(Offered(words, "--"))), Joined(options))
            << "dscalc " << typed << " --<TAB>";
    }
    EXPECT_EQ(Joined(Offered({}, "")), Joined(commands));
    EXPECT_EQ(Joined(Offered({"log"}, "")), Joined(logCommands));
}

// The manual page's text about a command: from its ".B" line in the list of
// calculations to the next entry; the general OPTIONS section for "".
std::string ManualSection(const std::string& page, const std::string& command) {
    const std::string start = command.empty() ? "\n.SH OPTIONS\n" : "\n.TP\n.B " + command;
    std::size_t from = page.find(start);
    // "log" must not start at "log export".
    while (from != std::string::npos && !command.empty() && page[from + start.size()] != '\n' &&
           page[from + start.size()] != ' ') {
        from = page.find(start, from + 1);
    }
    if (from == std::string::npos) return "";
    from += start.size();
    std::size_t end = page.find("\n.SH ", from);
    if (!command.empty()) end = std::min(end, page.find("\n.TP\n", from));
    return page.substr(from, end - from);
}

TEST(CommandOptions, TheManualPageTellsOfEveryOptionAndOfNoOther) {
    const std::string page = ReadText(DSCALC_CLI_DIR "/dscalc.1.in");
    ASSERT_FALSE(page.empty());
    const Names general = LongOptions(ManualSection(page, ""));
    EXPECT_TRUE(general.count("csv") && general.count("help") && general.count("version"));
    Names every;
    for (const auto& [typed, options] : OptionsByTyped()) {
        every.insert(options.begin(), options.end());
        const std::string section = ManualSection(page, typed);
        ASSERT_FALSE(section.empty()) << typed;
        const Names told = LongOptions(section);
        for (const std::string& name : options) {
            EXPECT_TRUE(told.count(name) || general.count(name))
                << "the manual page does not tell of " << typed << " --" << name;
        }
        for (const std::string& name : told) {
            EXPECT_TRUE(options.count(name))
                << "the manual page gives " << typed << " --" << name << ", which it does not take";
        }
    }
    for (const std::string& name : LongOptions(page)) {
        EXPECT_TRUE(every.count(name)) << "the manual page tells of --" << name;
    }
}

}  // namespace
}  // namespace dscalc::cli
