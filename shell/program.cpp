/*
 * Starts every batch run. RunProgram handles --help, -h, --version and an empty command line
 * itself, and passes everything else to RunBatch along with the program's name. UsageText builds
 * the help from fixed text and, through WrappedText, TopicsBesideTheNine and NamedOptionsHelp,
 * from the option table, so the option list follows the table. The usage is built anew on each
 * call.
 */
#include "shell/program.h"

#include "engine/system/program_name.h"
#include "shell/batch_entry.h"
#include "shell/exit_codes.h"
#include "shell/messages.h"
#include "shell/named_options.h"

namespace rowlink {

std::string UsageText() {
  // The raw literal opens with the line end that closes the kUsage line; the paragraph on options
  // is wrapped at 76, narrower than the 79 of the option list below it.
  return std::string(messages::kUsage) + R"(
   or: rowlink --input=PATH --output=PATH [OPTION]...

Converts the delimited text file INPUT, one tie per line, into the network
file OUTPUT. All nine parameters are needed, in this order (one behind them
is ignored with a warning, and refused when it begins with "-" or stands
beside options):

  INPUT      the text file to read
  OUTPUT     the network file to write; an existing file is replaced
  SEPARATOR  comma, semicolon or blank; any other word means a tab
  FIRST      the column (counted from 1) that names the first end of each tie
  SECOND     the column that names the second end of each tie
  VALUE      the column of each tie's value; 0 gives every tie the value 1,
             a negative number gives the ties no value
  SKIP       the number of lines to skip at the top of INPUT (1 for a header)
  MODE       2 for a 2-mode network (the two columns name separate sets of
             vertices), any other number for a 1-mode network
  DIRECTION  1 for undirected ties (*Edges), any other number for directed
             ties (*Arcs)

)" + WrappedText("Or every setting by name, in any order: a run by name needs --input and "
                    "--output, and takes the defaults below for the rest. \"--name VALUE\" is "
                    "the same as \"--name=VALUE\". Options may also stand beside the nine "
                    "parameters, for the settings that the nine do not give (" +
                        TopicsBesideTheNine() +
                        "); giving one setting both ways is refused, and so is a word beside "
                        "options that is none of the nine. A parameter that begins with \"--\" "
                        "is an option: write an input named --x as ./--x.",
                    76) +
         "\n" + NamedOptionsHelp() + R"(
Columns are numbers from 0 to 10000; column 0 is always an empty cell. Names
that differ only in the case of the letters a to z are one vertex. Quote
characters are removed from every line before it is split.

The exit code is 0 when the network file was written and 1 otherwise;
messages go to standard error.

Example: the file clubs.txt holds a header line "person;club;hours" and lines
such as "ann;chess;3". This writes clubs.net, a 2-mode network of people and
clubs with the hours as tie values:

  rowlink clubs.txt clubs.net semicolon 1 2 3 1 2 1

and so does this, on one line (--first=1, --second=2 and --undirected are
the defaults):

  rowlink --input=clubs.txt --output=clubs.net --separator=semicolon
          --value=3 --skip=1 --two-mode

Other options: rowlink --help, rowlink --version
)"
#ifdef ROWLINK_WITH_GUI
         "Started without parameters, rowlink opens its window; started with the name\n"
         "of an existing file alone, it opens its window with that file as the input.\n"
#endif
      ;
}

int RunProgram(std::span<const std::string> arguments, std::ostream& out, std::ostream& errors) {
  // The first argument is the program's name; an empty list stays empty and ends as a run without
  // parameters.
  const std::span<const std::string> parameters =
      arguments.empty() ? arguments : arguments.subspan(1);
  // Help and version are answered only when they stand alone, on standard output and with success;
  // "-h" is accepted here although IsOption counts it as no option.
  if (parameters.size() == 1 && (parameters[0] == kHelpOption || parameters[0] == kShortHelpOption)) {
    out << UsageText();
    return kExitSuccess;
  }
  if (parameters.size() == 1 && parameters[0] == kVersionOption) {
    out << messages::Fill(messages::kVersion, {ROWLINK_VERSION}) << '\n';
    return kExitSuccess;
  }
  // No parameters prints the usage as well, but on the error stream and with kExitFailure.
  if (parameters.empty()) {
    errors << UsageText();
    return kExitFailure;
  }
  // arguments is not empty here, because parameters is not; an empty name from ProgramName falls
  // back to "rowlink".
  const std::string_view program_name = ProgramName(arguments[0]);
  return RunBatch(parameters, program_name.empty() ? "rowlink" : program_name, errors);
}

}  // namespace rowlink
