#pragma once
// Where the sharing pane and its panels put what floats over the window (the upload progress
// dialog, drop-down lists): the main window's content view, or the window of member when there
// is no main window (a pane shown on its own).
class QWidget;

QWidget* sharingHostView(const QWidget* member);
