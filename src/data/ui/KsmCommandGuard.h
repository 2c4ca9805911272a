#pragma once
// The command guard: how every window command that reaches the database,
// files, printers or the network meets an error. The command runs; whatever
// it throws (a database error, a print error, any other standard exception)
// is shown through the prompter as one error box, and the window stays
// usable. A unit of work inside the command has rolled back before the box
// shows, since the exception has left its scope.

#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

#include <QString>

#include "data/db/KsmSql.h"

// The text the user sees for `e`: the message of a database or print error
// as the layer wrote it, otherwise what() of the exception.
QString CommandErrorText(const std::exception& e);

// Shows CommandErrorText(e) in the program's error box.
void ShowCommandError(const std::exception& e);

// Runs `command`; true when it ran through. When it throws, `onFailure`
// runs first (when given: the window puts back what the failed command left
// half done, e.g. reloads a sheet, so the box shows over what is stored),
// then the error is shown, and the result is false, so a caller that stops
// after an error can `return`. A failing `onFailure` is shown the same way.
bool RunCommandGuarded(const std::function<void()>& command, const std::function<void()>& onFailure);

// The command must not return a value: a `return x;` written for the
// enclosing function would otherwise be lost silently inside the lambda.
template <class Command>
bool GuardCommand(Command&& command) {
    static_assert(std::is_void_v<std::invoke_result_t<Command&>>, "a guarded command returns nothing");
    return RunCommandGuarded(std::forward<Command>(command), {});
}

template <class Command, class OnFailure>
bool GuardCommand(Command&& command, OnFailure&& onFailure) {
    static_assert(std::is_void_v<std::invoke_result_t<Command&>>, "a guarded command returns nothing");
    return RunCommandGuarded(std::forward<Command>(command), std::forward<OnFailure>(onFailure));
}

// A command that stores a change: as GuardCommand, and a refusal's box
// first says in words what was not saved (`notSaved`, e.g. "The player was
// not placed; nothing was saved."), then why.
bool RunChangeGuarded(const QString& notSaved, const std::function<void()>& command,
                      const std::function<void()>& onFailure);

template <class Command>
bool GuardChange(const QString& notSaved, Command&& command) {
    static_assert(std::is_void_v<std::invoke_result_t<Command&>>, "a guarded command returns nothing");
    return RunChangeGuarded(notSaved, std::forward<Command>(command), {});
}

template <class Command, class OnFailure>
bool GuardChange(const QString& notSaved, Command&& command, OnFailure&& onFailure) {
    static_assert(std::is_void_v<std::invoke_result_t<Command&>>, "a guarded command returns nothing");
    return RunChangeGuarded(notSaved, std::forward<Command>(command), std::forward<OnFailure>(onFailure));
}

struct TWorkbookOutcome;

// A workbook export run as a window command: what `write` throws (a folder
// or file that cannot be written) is shown once, as any command's error; a
// written workbook that refused a cell says "Error in grid data !", and one
// no program opened says where it lies. True when a workbook was written.
bool GuardWorkbookExport(const std::function<TWorkbookOutcome()>& write);

// A read whose failure the window answers itself, without a box: a list left
// empty, a value left at its default, a menu without items (a database
// without that table, no template database). Runs `read`; false when the
// database refused it. Only database errors are taken here: anything else
// still reaches the command guard or the program's last-chance handler.
template <class Read>
bool ReadQuietly(Read&& read) {
    static_assert(std::is_void_v<std::invoke_result_t<Read&>>, "a quiet read returns nothing");
    try {
        read();
        return true;
    } catch (const DbError&) {
        return false;
    }
}
