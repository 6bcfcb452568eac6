#pragma once

#include <QStringList>

#include <functional>

// What a test program leaves in the temporary folder once it exits: make runs in a child process
// (a death test, forked from this one) whose temporary folder is a fresh one of its own; the
// child then exits normally, so static objects are destroyed as at the end of a test program.
// Returns the names left in that folder, empty when every fixture removed what it made. The
// child's exit code must be 0, so a leak or memory fault the sanitizers find there fails too.
QStringList LeftInTempAtExit(const std::function<void()>& make);
