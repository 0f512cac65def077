// The scripted driver of korvane for the end-to-end tests and the program benchmark.
// VEK_KORVANE_TEST_SCRIPT names a script file; without it there is no driver. Under the driver
// every message, logon prompt and logon dialog is answered from the script and written to a
// transcript, and the wizard's window is driven by the script's steps. Boxes are the program's
// own, shown modally, and answered with key events (Tab to the answer's button, then Enter) that
// pass the program's event filter as a user's keys would; while a box is up the steps wait.
//
// The script, one command a line ('#' starts a comment line):
//   logon NAME                 the logon user; each logon dialog takes the next secret
//   transcript PATH            where the transcript goes (default: the script's path + ".out")
//   answer ANSWER CAPTION      the next box with that caption is answered Ok/Cancel/Yes/No
//   prompt remote-logon NODE   the next remote logon to NODE is answered with the next secret
//   prompt new-password        the next change-password prompt is answered with the next secret
//                              (the program's own dialogs are shown and answered; each showing
//                              names its owner and the window it is transient for)
// and the window's steps, run in order once the wizard is shown:
//   text NAME VALUE            the line edit NAME gets VALUE
//   secret NAME                the line edit NAME gets the next secret
//   check NAME [ITEM...]       a check box: checked; a check list: exactly those items checked
//   uncheck NAME               a check box: unchecked
//   click NAME                 presses the button NAME (visible and enabled, else a failed step),
//                              or chooses the menu entry NAME (enabled, else a failed step)
//   open NAME                  presses the button NAME from the main loop, for a button that
//                              opens a modal dialog, whose controls the next steps then reach
//   key NAME KEY...            presses and releases the keys ("Return", "Down") on control NAME
//   wait idle NAME             until the control NAME is shown and enabled (after a load)
//   wait page NAME             until the page NAME is shown and its requests have ended
//   wait file PATH             until PATH exists
//   wait boxes N               until N boxes in all have been shown and answered
//   wait window NAME           until the window NAME is open modally, its requests ended
//   wait shown NAME            until the top-level window NAME is shown (a modeless one)
//   wait item NAME TEXT        until the list or tree NAME shows an item TEXT
//   touch PATH                 creates PATH
//   rows NAME                  the rows of the list NAME to the transcript (its first three
//                              columns), also of a list in a window the main window owns
//   menu NAME                  triggers the menu item NAME (a window it opens modally takes
//                              the steps that follow until it closes)
//   select NAME ITEM           the item ITEM of the tree NAME (of a tree over a model: among
//                              the items it shows so far), or the page ITEM of the tab
//                              widget NAME, becomes current
//   values NAME...             the texts of those line edits or text boxes to the transcript
//   choose PATH                until a file dialog is open modally, then it takes PATH and is
//                              accepted
//   clipboard                  what a paste takes: the clipboard's formats, its text and the
//                              files it lists (name, time, contents) to the transcript
//   close                      closes the window (also done after the last step)
// The secrets (logon passwords, new and remote passwords) are the lines of standard input, taken
// in the order the program asks for them; they never come from the environment or the script.
// A box or prompt the script does not answer is recorded as unscripted and answered Cancel (No,
// or Ok for a box with nothing else), so a test fails on what it reads instead of hanging. A box
// still up a few seconds after its keys (the busy state swallowed them) is recorded as
// unanswerable, with a failed step, and closed.
#pragma once

#include "client/korvane/program_driver.h"

#include <memory>

namespace vek::korvane {

// The driver of this run, or null when VEK_KORVANE_TEST_SCRIPT is not set. Reads the script and
// all of standard input.
std::unique_ptr<ProgramDriver> ScriptDriverFromEnvironment();

} // namespace vek::korvane
