// The scripted driver of korvane; see script_driver.h.
#include "support/korvane_scripted/script_driver.h"

#include "client/session/logon/connect_logic.h"
#include "client/session/settings/settings.h"
#include "client/wizard/ui/summary_secret_text.h"
#include "platform/secrets/secret_string.h"
#include "platform/secrets/wipe.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCoreApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <QUrl>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace vek::korvane {

namespace {

using common::MessageAnswer;
using common::MessageButtons;
using common::MessageIcon;

constexpr const char* kScriptVariable = "VEK_KORVANE_TEST_SCRIPT";
constexpr auto kPollInterval = std::chrono::milliseconds(20);
constexpr auto kWaitLimit = std::chrono::seconds(30);

// A transcript field: tabs and line ends written out, so one event stays one line.
std::string Field(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        if (c == '\t')
            out += "\\t";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

class Transcript {
public:
    explicit Transcript(const std::filesystem::path& file) : out_(file, std::ios::trunc) {}
    void Write(std::initializer_list<std::string_view> fields)
    {
        bool first = true;
        for (const std::string_view f : fields) {
            if (!first)
                out_ << '\t';
            out_ << Field(f);
            first = false;
        }
        out_ << '\n' << std::flush; // a test reads it while the program runs
    }

private:
    std::ofstream out_;
};

// The lines of standard input, handed out in the order they are asked for.
class Secrets {
public:
    void ReadAll(std::istream& in)
    {
        std::string line;
        while (std::getline(in, line)) {
            queue_.emplace_back(line);
            platform::WipeSecret(line.data(), line.size());
        }
    }
    std::optional<platform::SecretString> Next()
    {
        if (queue_.empty())
            return std::nullopt;
        platform::SecretString secret = std::move(queue_.front());
        queue_.pop_front();
        return secret;
    }

private:
    std::deque<platform::SecretString> queue_;
};

struct Line {
    int number = 0;
    std::vector<std::string> words; // the command and its words
    std::string args;               // everything after the command: a path
    std::string rest;               // everything after its first argument: a caption, a text
};

// The text after `skip` words, blanks inside kept.
std::string After(const std::string& text, int skip)
{
    constexpr const char* kBlanks = " \t";
    std::size_t at = text.find_first_not_of(kBlanks);
    for (; skip > 0 && at != std::string::npos; --skip) {
        at = text.find_first_of(kBlanks, at);
        if (at != std::string::npos)
            at = text.find_first_not_of(kBlanks, at);
    }
    return at == std::string::npos ? std::string() : text.substr(at);
}

Line Parse(int number, const std::string& text)
{
    Line line{number, {}, After(text, 1), After(text, 2)};
    std::istringstream in(text);
    std::string word;
    while (in >> word)
        line.words.push_back(word);
    return line;
}

const char* IconName(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information:
        return "information";
    case MessageIcon::Warning:
        return "warning";
    case MessageIcon::Error:
        return "error";
    case MessageIcon::Question:
        return "question";
    case MessageIcon::None:
        break;
    }
    return "none";
}

const char* ButtonsName(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::Ok:
        return "ok";
    case MessageButtons::OkCancel:
        return "ok-cancel";
    case MessageButtons::YesNo:
        return "yes-no";
    case MessageButtons::YesNoCancel:
        return "yes-no-cancel";
    case MessageButtons::YesNoDefaultNo:
        return "yes-no-default-no";
    }
    return "?";
}

const char* AnswerName(MessageAnswer answer)
{
    switch (answer) {
    case MessageAnswer::Ok:
        return "Ok";
    case MessageAnswer::Cancel:
        return "Cancel";
    case MessageAnswer::Yes:
        return "Yes";
    case MessageAnswer::No:
        return "No";
    }
    return "?";
}

std::optional<MessageAnswer> AnswerOf(std::string_view name)
{
    for (const MessageAnswer a :
         {MessageAnswer::Ok, MessageAnswer::Cancel, MessageAnswer::Yes, MessageAnswer::No})
        if (name == AnswerName(a))
            return a;
    return std::nullopt;
}

// What closing the box would answer: nothing is agreed to that the script did not agree to.
MessageAnswer SafeDefault(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::Ok:
        return MessageAnswer::Ok;
    case MessageButtons::YesNo:
    case MessageButtons::YesNoDefaultNo:
        return MessageAnswer::No;
    case MessageButtons::OkCancel:
    case MessageButtons::YesNoCancel:
        break;
    }
    return MessageAnswer::Cancel;
}

// A scripted answer, used once.
struct Expected {
    std::string key; // a box's caption, or the prompt and its node
    std::string answer;
    bool used = false;
};

// The box's button that gives the answer.
QMessageBox::StandardButton ButtonOf(MessageAnswer answer)
{
    switch (answer) {
    case MessageAnswer::Ok:
        return QMessageBox::Ok;
    case MessageAnswer::Cancel:
        return QMessageBox::Cancel;
    case MessageAnswer::Yes:
        return QMessageBox::Yes;
    case MessageAnswer::No:
        return QMessageBox::No;
    }
    return QMessageBox::NoButton;
}

// A key pressed and released on what has the focus in `window`. Sent through the application
// as the platform's keys are, it meets the application's event filters first, where the busy
// state swallows input.
void PressKeyIn(QWidget& window, Qt::Key key)
{
    QWidget* target = window.focusWidget() ? window.focusWidget() : &window;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
    QCoreApplication::sendEvent(target, &release);
}

// The program's own boxes, shown as the program shows them and answered as the user would: Tab
// until the answer's button has the focus (none for the default button), then Enter. A box that
// is still up a while after its keys (the busy state swallowed them) is recorded as unanswerable
// and a failed step, and closed, so the test fails on what it reads instead of hanging.
class ScriptedMessages final : public common::MessageService {
public:
    ScriptedMessages(common::MessageService& boxes, Transcript& transcript,
                     std::vector<Expected>& answers)
        : boxes_(boxes), transcript_(transcript), answers_(answers)
    {}

    // While a box is up the window's steps wait.
    bool BoxUp() const { return depth_ > 0; }
    // The boxes shown and closed so far.
    unsigned long Closed() const { return closed_; }

protected:
    MessageAnswer Ask(std::string_view caption, std::string_view text, MessageIcon icon,
                      MessageButtons buttons) override
    {
        std::optional<MessageAnswer> answer;
        for (Expected& e : answers_) {
            if (!e.used && e.key == caption) {
                e.used = true;
                answer = AnswerOf(e.answer);
                break;
            }
        }
        const MessageAnswer wanted = answer.value_or(SafeDefault(buttons));
        const int level = ++depth_;
        QTimer answering;
        answering.setInterval(kPollInterval);
        QMessageBox* box = nullptr;
        std::chrono::steady_clock::time_point pressedAt;
        bool unanswerable = false;
        QObject::connect(&answering, &QTimer::timeout, [&] {
            if (depth_ != level)
                return; // a box over this one is answered first
            if (!box) {
                box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!box || !box->isVisible()) {
                    box = nullptr;
                    return;
                }
                AnswerWithKeys(*box, wanted);
                pressedAt = std::chrono::steady_clock::now();
            } else if (std::chrono::steady_clock::now() - pressedAt > kAnswerLimit) {
                unanswerable = true;
                box->done(QMessageBox::NoButton);
            }
        });
        answering.start();
        const MessageAnswer given = boxes_.Show(caption, text, icon, buttons);
        answering.stop();
        --depth_;
        ++closed_;
        transcript_.Write({"message", caption, text, IconName(icon), ButtonsName(buttons),
                           AnswerName(given),
                           unanswerable ? "unanswerable"
                           : answer     ? "scripted"
                                        : "unscripted"});
        if (unanswerable)
            transcript_.Write(
                {"step-failed", "0", "the box took no keys: " + std::string(caption)});
        return given;
    }

private:
    // Keys in the box wait for nothing, so a box still up this long after them took none; the
    // bound leaves room for a slow run (under valgrind).
    static constexpr auto kAnswerLimit = std::chrono::seconds(5);

    static void AnswerWithKeys(QMessageBox& box, MessageAnswer answer)
    {
        const QAbstractButton* target = box.button(ButtonOf(answer));
        const auto moves = box.buttons().size();
        for (qsizetype tab = 0; target && box.focusWidget() != target && tab < moves; ++tab)
            PressKeyIn(box, Qt::Key_Tab);
        PressKeyIn(box, Qt::Key_Return);
    }

    common::MessageService& boxes_;
    Transcript& transcript_;
    std::vector<Expected>& answers_;
    int depth_ = 0; // the boxes up, one over the other
    unsigned long closed_ = 0;
};

// The top-level window that `handle` is, by its object name; "-" for none.
std::string WindowNameOf(const QWindow* handle)
{
    if (handle)
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->windowHandle() == handle)
                return w->objectName().toStdString();
    return "-";
}

// The program's own prompt dialogs, answered as the user would: while a prompt runs, each
// showing of its dialog gets the next secret typed and OK pressed (Cancel for a prompt the
// script did not answer, or with no secret left). Each showing writes to the transcript the
// window the dialog belongs to and the window it is transient for (what the window manager
// keeps it above).
class ScriptedPrompts final : public session::LogonPrompts {
public:
    ScriptedPrompts(session::LogonPrompts& dialogs, Transcript& transcript,
                    std::vector<Expected>& answers, Secrets& secrets)
        : dialogs_(dialogs), transcript_(transcript), answers_(answers), secrets_(secrets)
    {}
    std::optional<platform::SecretString> AskNewPassword(std::string_view caption) override
    {
        return Answer("new-password", "new-password", "frmVekChgPassword",
                      {"txtNewPwd", "txtCfmPwd"}, caption, "", "",
                      [&] { return dialogs_.AskNewPassword(caption); });
    }
    std::optional<platform::SecretString> AskNodePassword(std::string_view caption,
                                                          std::string_view node,
                                                          std::string_view logonName) override
    {
        return Answer("remote-logon", "remote-logon " + std::string(node), "frmVekRemoteLogon",
                      {"txtPassword"}, caption, node, logonName,
                      [&] { return dialogs_.AskNodePassword(caption, node, logonName); });
    }
    void EndPrompting() override { dialogs_.EndPrompting(); }

private:
    using Ask = std::function<std::optional<platform::SecretString>()>;

    std::optional<platform::SecretString> Answer(std::string_view kind, const std::string& key,
                                                 const char* dialogName,
                                                 const std::vector<const char*>& boxes,
                                                 std::string_view caption, std::string_view node,
                                                 std::string_view logonName, const Ask& ask)
    {
        bool scripted = false;
        for (Expected& e : answers_) {
            if (!e.used && e.key == key) {
                e.used = scripted = true;
                break;
            }
        }
        QTimer answering;
        answering.setInterval(kPollInterval);
        bool answered = false; // this showing of the dialog
        QObject::connect(&answering, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (qobject_cast<QMessageBox*>(modal))
                return; // a box over the dialog: the same showing goes on under it
            if (!modal || modal->objectName() != QLatin1String(dialogName) || !modal->isVisible()) {
                answered = false;
                return;
            }
            if (answered)
                return;
            answered = true;
            const QWidget* owner =
                modal->parentWidget() ? modal->parentWidget()->window() : nullptr;
            transcript_.Write(
                {"prompt-window", kind,
                 owner ? owner->objectName().toStdString() : std::string("-"),
                 WindowNameOf(modal->windowHandle() ? modal->windowHandle()->transientParent()
                                                    : nullptr)});
            std::optional<platform::SecretString> secret;
            if (scripted)
                secret = secrets_.Next();
            if (secret)
                for (const char* name : boxes)
                    if (auto* box = modal->findChild<QLineEdit*>(name))
                        box->setText(QString::fromLatin1(secret->View().data(),
                                                         static_cast<qsizetype>(secret->size())));
            if (auto* button = modal->findChild<QAbstractButton*>(secret ? "cmdOK" : "cmdCancel"))
                QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
        });
        answering.start();
        std::optional<platform::SecretString> typed = ask();
        answering.stop();
        transcript_.Write({"prompt", kind, caption, node, logonName, typed ? "Ok" : "Cancel",
                           scripted ? "scripted" : "unscripted"});
        return typed;
    }

    session::LogonPrompts& dialogs_;
    Transcript& transcript_;
    std::vector<Expected>& answers_;
    Secrets& secrets_;
};

class ScriptedLogonDialog final : public session::LogonDialog {
public:
    ScriptedLogonDialog(session::TConnectLogic& logic, std::string logonName, Secrets& secrets,
                        Transcript& transcript)
        : logic_(logic), logonName_(std::move(logonName)), secrets_(secrets),
          transcript_(transcript)
    {}
    std::optional<session::TLogonValues> Execute(session::TVekServ&) override
    {
        std::optional<platform::SecretString> password = secrets_.Next();
        transcript_.Write({"logon-dialog", logonName_, password ? "Ok" : "Cancel"});
        if (!password)
            return std::nullopt;
        const std::string sessionName = session::Ini().SessionName();
        // As the dialog does: the session's data folder becomes current.
        logic_.FormCreate();
        logic_.LoadSessionSettings(sessionName);
        return session::TLogonValues{sessionName,
                                     session::Ini().ReadString(sessionName, "Server", ""),
                                     logonName_, std::move(*password), ""};
    }

private:
    session::TConnectLogic& logic_;
    std::string logonName_;
    Secrets& secrets_;
    Transcript& transcript_;
};

// The wizard's busy state, passed on, with a count of its own: the wizard's loops are one busy
// period each (the session's requests inside them clear the session's busy state, not this).
class WatchedBusy final : public common::BusyControl {
public:
    explicit WatchedBusy(common::BusyControl& inner) : inner_(inner) {}
    void BeginBusy() override
    {
        ++depth_; // before the inner state, which runs pending events
        inner_.BeginBusy();
    }
    void EndBusy() override
    {
        inner_.EndBusy();
        depth_ = depth_ > 0 ? depth_ - 1 : 0;
    }
    void ClearBusy() override
    {
        inner_.ClearBusy();
        depth_ = 0;
    }
    bool IsBusy() const override { return inner_.IsBusy(); }
    void SuspendBusy() override { inner_.SuspendBusy(); }
    void ResumeBusy() override { inner_.ResumeBusy(); }
    void UseHourglass() override { inner_.UseHourglass(); }
    void RequestQuit() override { inner_.RequestQuit(); }
    void WithdrawQuit() override { inner_.WithdrawQuit(); }
    bool QuitRequested() const override { return inner_.QuitRequested(); }
    bool Busy() const { return depth_ > 0; }

private:
    common::BusyControl& inner_;
    int depth_ = 0;
};

// The window's steps, one per timer tick; a wait holds its step until it is met.
class WindowDriver : public QObject {
public:
    WindowDriver(std::vector<Line> steps, Transcript& transcript, Secrets& secrets)
        : steps_(std::move(steps)), transcript_(transcript), secrets_(secrets)
    {
        timer_.setInterval(kPollInterval);
        connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
    }

    void Start(QWidget& window, const WatchedBusy* busy, const ScriptedMessages* boxes)
    {
        window_ = &window;
        busy_ = busy;
        boxes_ = boxes;
        transcript_.Write({"wizard-shown"});
        waitStart_ = std::chrono::steady_clock::now();
        timer_.start();
    }

private:
    void Tick()
    {
        if (running_)
            return; // a step's click runs requests, and the timer fires inside their waits
        if (boxes_ && boxes_->BoxUp())
            return; // the box is answered first
        running_ = true;
        while (next_ < steps_.size()) {
            const Line& step = steps_[next_];
            const std::optional<bool> done = Run(step);
            if (done && !*done) {
                if (std::chrono::steady_clock::now() - waitStart_ < kWaitLimit)
                    break;
                Fail(step, "timed out");
                next_ = steps_.size();
                break;
            }
            ++next_;
            waitStart_ = std::chrono::steady_clock::now();
            metOnce_ = false;
        }
        if (next_ >= steps_.size()) {
            timer_.stop();
            QMetaObject::invokeMethod(window_, &QWidget::close, Qt::QueuedConnection);
        }
        running_ = false;
    }

    void Fail(const Line& step, std::string_view why)
    {
        transcript_.Write({"step-failed", std::to_string(step.number), why});
    }

    // A window opened modally over the wizard takes the steps while it is open.
    QWidget* Window() const
    {
        QWidget* modal = QApplication::activeModalWidget();
        return modal ? modal : window_;
    }

    template <typename T>
    T* Find(const Line& step, std::size_t word = 1)
    {
        T* found = step.words.size() > word
                       ? Window()->findChild<T*>(QString::fromStdString(step.words[word]))
                       : nullptr;
        if (!found)
            Fail(step, "no such control");
        return found;
    }

    // Nothing: the step is over (done or failed, the transcript says which); false: a wait that
    // is not met yet; true: a wait met.
    std::optional<bool> Run(const Line& step)
    {
        const std::string& verb = step.words[0];
        if (verb == "wait")
            return Wait(step);
        if (verb == "choose")
            return Choose(step);
        if (verb == "close") {
            next_ = steps_.size() - 1;
        } else if (verb == "text" || verb == "secret") {
            if (auto* edit = Find<QLineEdit>(step)) {
                if (verb == "text") {
                    edit->setText(QString::fromStdString(step.rest));
                } else if (std::optional<platform::SecretString> s = secrets_.Next()) {
                    edit->setText(
                        QString::fromLatin1(s->View().data(), static_cast<qsizetype>(s->size())));
                } else {
                    Fail(step, "no secret left on standard input");
                }
            }
        } else if (verb == "check" || verb == "uncheck") {
            Check(step, verb == "check");
        } else if (verb == "click") {
            Click(step);
        } else if (verb == "open") {
            // The button opens a modal dialog: pressed from the main loop, so that the steps
            // go on inside the dialog.
            if (auto* button = Find<QAbstractButton>(step)) {
                if (button->isVisible() && button->isEnabled())
                    QMetaObject::invokeMethod(button, &QAbstractButton::click,
                                              Qt::QueuedConnection);
                else
                    Fail(step, "the button is hidden or disabled");
            }
        } else if (verb == "key") {
            if (auto* widget = Find<QWidget>(step))
                for (std::size_t k = 2; k < step.words.size(); ++k)
                    if (!PressKey(*widget, step.words[k]))
                        Fail(step, "no such key");
        } else if (verb == "menu") {
            // Posted, so that a modal window the item opens leaves the next steps to run.
            if (auto* item = Find<QAction>(step))
                QMetaObject::invokeMethod(item, &QAction::trigger, Qt::QueuedConnection);
        } else if (verb == "select") {
            Select(step);
        } else if (verb == "values") {
            for (std::size_t i = 1; i < step.words.size(); ++i) {
                const QString name = QString::fromStdString(step.words[i]);
                if (const auto* edit = Window()->findChild<QLineEdit*>(name))
                    transcript_.Write({"value", step.words[i], edit->text().toStdString()});
                else if (const auto* text = Window()->findChild<QTextEdit*>(name))
                    transcript_.Write(
                        {"value", step.words[i], wizard::ui::ShownPlainText(*text).toStdString()});
                else
                    Fail(step, "no such control");
            }
        } else if (verb == "clipboard") {
            Clipboard();
        } else if (verb == "touch") {
            std::ofstream(step.args).flush();
        } else if (verb == "rows") {
            if (auto* list = Find<QAbstractItemView>(step)) {
                const QAbstractItemModel* model = list->model();
                const auto text = [model](int row, int column) {
                    return model->index(row, column).data().toString().toStdString();
                };
                for (int i = 0; model && i < model->rowCount(); ++i)
                    transcript_.Write({"row", step.words[1], text(i, 0), text(i, 1), text(i, 2)});
            }
        } else {
            Fail(step, "unknown step");
        }
        return std::nullopt;
    }

    // What a paste would take from the clipboard: its formats, its text, and the local files its
    // file list names (asking for the list renders it), each with its time and contents.
    void Clipboard()
    {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        if (!data) {
            transcript_.Write({"clipboard", "-"});
            return;
        }
        transcript_.Write({"clipboard", data->formats().join(' ').toStdString()});
        if (data->hasFormat(QStringLiteral("text/plain")))
            transcript_.Write({"clipboard-text", data->text().toStdString()});
        for (const QUrl& url : data->urls()) {
            const std::filesystem::path file = url.toLocalFile().toStdString();
            std::ifstream in(file, std::ios::binary);
            const std::string contents((std::istreambuf_iterator<char>(in)),
                                       std::istreambuf_iterator<char>());
            struct stat st {};
            const bool there = ::stat(file.c_str(), &st) == 0;
            transcript_.Write({"clipboard-file", file.filename().string(),
                               there ? std::to_string(st.st_mtim.tv_sec) : "-", contents});
        }
    }

    // The file dialog open modally takes the path and is accepted; a wait until one is open.
    std::optional<bool> Choose(const Line& step)
    {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return false;
        dialog->selectFile(QString::fromStdString(step.args));
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        return true;
    }

    // A button, or a menu entry (found in the windows the main window owns too).
    void Click(const Line& step)
    {
        const QString name =
            QString::fromStdString(step.words.size() > 1 ? step.words[1] : std::string());
        if (auto* button = Window()->findChild<QAbstractButton*>(name)) {
            if (button->isVisible() && button->isEnabled())
                button->click();
            else
                Fail(step, "the button is hidden or disabled");
        } else if (auto* entry = Window()->findChild<QAction*>(name)) {
            if (entry->isEnabled())
                entry->trigger();
            else
                Fail(step, "the entry is disabled");
        } else {
            Fail(step, "no such control");
        }
    }

    // A tree's item or a tab widget's page, by its text.
    void Select(const Line& step)
    {
        const QString name = QString::fromStdString(step.words.size() > 1 ? step.words[1] : "");
        const QString text = QString::fromStdString(step.rest);
        if (auto* tabs = Window()->findChild<QTabWidget*>(name)) {
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->tabText(i) == text) {
                    tabs->setCurrentIndex(i);
                    return;
                }
            Fail(step, "no such item");
            return;
        }
        if (auto* tree = Window()->findChild<QTreeWidget*>(name)) {
            const auto items = tree->findItems(text, Qt::MatchExactly);
            if (items.isEmpty())
                Fail(step, "no such item");
            else
                tree->setCurrentItem(items.front());
            return;
        }
        // A tree over a model (an explorer's): the item among those shown so far.
        if (auto* view = Find<QTreeView>(step)) {
            const QModelIndexList found =
                view->model()->match(view->model()->index(0, 0), Qt::DisplayRole, text, 1,
                                     Qt::MatchExactly | Qt::MatchRecursive);
            if (found.isEmpty())
                Fail(step, "no such item");
            else
                view->setCurrentIndex(found.front());
        }
    }

    void Check(const Line& step, bool on)
    {
        if (auto* list = window_->findChild<QListWidget*>(
                QString::fromStdString(step.words.size() > 1 ? step.words[1] : ""))) {
            const std::vector<std::string> wanted(step.words.begin() + 2, step.words.end());
            for (int i = 0; i < list->count(); ++i) {
                QListWidgetItem* item = list->item(i);
                const bool listed = std::find(wanted.begin(), wanted.end(),
                                              item->text().toStdString()) != wanted.end();
                item->setCheckState(listed == on ? Qt::Checked : Qt::Unchecked);
            }
            return;
        }
        if (auto* box = Find<QCheckBox>(step))
            if (box->isChecked() != on)
                box->click(); // as the user does, so that the box's handler runs
    }

    // A key pressed and released on `widget`, by its name ("Return", "Down").
    static bool PressKey(QWidget& widget, const std::string& name)
    {
        const QKeySequence sequence = QKeySequence::fromString(QString::fromStdString(name));
        if (sequence.isEmpty())
            return false;
        const QKeyCombination key = sequence[0];
        QKeyEvent press(QEvent::KeyPress, key.key(), key.keyboardModifiers());
        QKeyEvent release(QEvent::KeyRelease, key.key(), key.keyboardModifiers());
        QCoreApplication::sendEvent(&widget, &press);
        QCoreApplication::sendEvent(&widget, &release);
        return true;
    }

    std::optional<bool> Wait(const Line& step)
    {
        bool met = false;
        if (step.words.size() > 2 && step.words[1] == "idle") {
            // A control that a window disables while it loads: shown and enabled again.
            const auto* widget =
                window_->findChild<QWidget*>(QString::fromStdString(step.words[2]));
            met = widget && widget->isVisible() && widget->isEnabled();
        } else if (step.words.size() > 2 && step.words[1] == "boxes") {
            // A box comes from a request that a posted step started: the steps after it wait.
            met = boxes_ && boxes_->Closed() >= std::strtoul(step.words[2].c_str(), nullptr, 10);
        } else if (step.words.size() > 2 && step.words[1] == "file") {
            met = std::filesystem::exists(step.rest);
        } else if (step.words.size() > 2 && step.words[1] == "page") {
            const auto* pages = window_->findChild<QStackedWidget*>("wizMain");
            met = pages && pages->currentWidget() &&
                  pages->currentWidget()->objectName().toStdString() == step.words[2] &&
                  !(busy_ && busy_->Busy());
            // A page's requests start from a posted call once it is shown: the page counts as
            // reached when it is still current and idle one tick later.
            if (met && !metOnce_) {
                metOnce_ = true;
                return false;
            }
            if (met)
                transcript_.Write({"page", step.words[2]});
        } else if (step.words.size() > 2 && step.words[1] == "window") {
            const QWidget* modal = QApplication::activeModalWidget();
            met = modal && modal->objectName().toStdString() == step.words[2];
        } else if (step.words.size() > 2 && step.words[1] == "shown") {
            for (const QWidget* w : QApplication::topLevelWidgets())
                met = met || (w->isVisible() && w->objectName().toStdString() == step.words[2]);
        } else if (step.words.size() > 3 && step.words[1] == "item") {
            const auto* view =
                Window()->findChild<QAbstractItemView*>(QString::fromStdString(step.words[2]));
            const QAbstractItemModel* model = view ? view->model() : nullptr;
            met = model && !model
                                ->match(model->index(0, 0), Qt::DisplayRole,
                                        QString::fromStdString(After(step.args, 2)), 1,
                                        Qt::MatchExactly | Qt::MatchRecursive)
                                .isEmpty();
        } else {
            Fail(step, "unknown wait");
            return std::nullopt;
        }
        return met;
    }

    std::vector<Line> steps_;
    Transcript& transcript_;
    Secrets& secrets_;
    QWidget* window_ = nullptr;
    const WatchedBusy* busy_ = nullptr;
    const ScriptedMessages* boxes_ = nullptr;
    QTimer timer_;
    std::size_t next_ = 0;
    bool running_ = false;
    bool metOnce_ = false;
    std::chrono::steady_clock::time_point waitStart_ = std::chrono::steady_clock::now();
};

class ScriptedRun final : public ProgramDriver {
public:
    ScriptedRun(const std::filesystem::path& script, std::istream& in)
    {
        std::ifstream file(script);
        std::filesystem::path transcriptFile = script.string() + ".out";
        std::vector<Line> steps;
        std::string text;
        for (int number = 1; std::getline(file, text); ++number) {
            Line line = Parse(number, text);
            if (line.words.empty() || line.words[0].starts_with('#'))
                continue;
            const std::string& verb = line.words[0];
            if (verb == "logon" && line.words.size() > 1)
                logonName_ = line.words[1];
            else if (verb == "transcript")
                transcriptFile = line.args;
            else if (verb == "answer" && line.words.size() > 2)
                answers_.push_back({line.rest, line.words[1]});
            else if (verb == "prompt" && line.words.size() > 1)
                answers_.push_back(
                    {line.words[1] + (line.words.size() > 2 ? " " + line.rest : ""), "Ok"});
            else
                steps.push_back(std::move(line));
        }
        transcript_ = std::make_unique<Transcript>(transcriptFile);
        secrets_.ReadAll(in);
        driver_ = std::make_unique<WindowDriver>(std::move(steps), *transcript_, secrets_);
    }

    common::MessageService& Messages(common::MessageService& boxes) override
    {
        messages_ = std::make_unique<ScriptedMessages>(boxes, *transcript_, answers_);
        return *messages_;
    }
    session::LogonPrompts& Prompts(session::LogonPrompts& dialogs) override
    {
        prompts_ = std::make_unique<ScriptedPrompts>(dialogs, *transcript_, answers_, secrets_);
        return *prompts_;
    }
    std::unique_ptr<session::LogonDialog> MakeLogonDialog(session::TConnectLogic& logic) override
    {
        return std::make_unique<ScriptedLogonDialog>(logic, logonName_, secrets_, *transcript_);
    }
    common::BusyControl& WatchBusy(common::BusyControl& wizardBusy) override
    {
        busy_ = std::make_unique<WatchedBusy>(wizardBusy);
        return *busy_;
    }
    void Drive(QWidget& window) override { driver_->Start(window, busy_.get(), messages_.get()); }

private:
    std::string logonName_;
    std::vector<Expected> answers_;
    Secrets secrets_;
    std::unique_ptr<Transcript> transcript_;
    std::unique_ptr<ScriptedMessages> messages_;
    std::unique_ptr<ScriptedPrompts> prompts_;
    std::unique_ptr<WatchedBusy> busy_;
    std::unique_ptr<WindowDriver> driver_;
};

} // namespace

std::unique_ptr<ProgramDriver> ScriptDriverFromEnvironment()
{
    const char* script = std::getenv(kScriptVariable);
    if (!script || !*script)
        return nullptr;
    return std::make_unique<ScriptedRun>(script, std::cin);
}

} // namespace vek::korvane
