#include "main/CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

#include "version/ProgramVersion.h"

namespace vorlex::ui {

namespace {

void Describe(QCommandLineParser& parser) {
  QCoreApplication::setApplicationName(QStringLiteral("vorlex"));
  QCoreApplication::setApplicationVersion(QStringLiteral(VORLEX_VERSION));
  // The window system's options such as -platform are words after one dash, not letters.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  parser.setApplicationDescription(QStringLiteral(
      "Examines the T9 word database (wdb.t9) of a mobile phone: its header, the trace of its\n"
      "ten word blocks, a sortable list of its word records and a hex view of the file."));
  parser.addHelpOption();
  parser.addVersionOption();
  parser.addPositionalArgument(QStringLiteral("FILE"),
                               QStringLiteral("the wdb.t9 file to open at start-up"),
                               QStringLiteral("[FILE]"));
}

QStringList Arguments(int argc, char* argv[]) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments.append(QString::fromLocal8Bit(argv[i]));
  return arguments;
}

}  // namespace

bool AnswerHelpOrVersion(int argc, char* argv[]) {
  QCommandLineParser parser;
  Describe(parser);
  // Unknown options do not matter here: they are the window system's, or a file name.
  parser.parse(Arguments(argc, argv));
  const bool help = parser.isSet(QStringLiteral("help"));
  if (!help && !parser.isSet(QStringLiteral("version"))) return false;
  // Names the program in the usage line; a QCoreApplication needs no display.
  const QCoreApplication application(argc, argv);
  const QString text = help ? parser.helpText()
                            : QCoreApplication::applicationName() + u' ' +
                                  QCoreApplication::applicationVersion() + u'\n';
  std::fputs(text.toLocal8Bit().constData(), stdout);
  return true;
}

void AnswerHelpAll(const QStringList& arguments) {
  if (!arguments.contains(QStringLiteral("--help-all"))) return;
  QCommandLineParser parser;
  Describe(parser);
  parser.process(arguments);  // prints the help with the toolkit's options and exits
}

}  // namespace vorlex::ui
