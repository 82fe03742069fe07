#pragma once

// When the host drops the start's read-only file pages from the process (see
// Platform/Shell/ReadOnlySegmentPages.h). The graphics driver's start maps tens
// of megabytes of its LLVM's code that never runs again (its static
// constructors, in large folios), and a level's first frames compile its
// programs through LLVM's code generator, which then rests: a level the
// process has drawn before draws with programs the driver keeps. Released
// once the driver has started and once a level not drawn before has drawn
// its first two frames, the process keeps resident only what its frames
// touch again (a few megabytes of the driver's and the engine's code, mapped
// again at their first touch), so its resident peak is no longer the
// driver's start, the first level's compilation and the next level's load
// all kept at once.

// After the graphics driver's start: releases the pages of the libraries
// opened since the release was installed (the window's, the driver's and its
// LLVM) on a thread of the idle priority, off the start's path, and schedules
// the release of all after the first level's first two frames.
void ReleaseStartPagesAfterDriverStart();

// Returns once the driver's release has ended (at once when none runs).
void WaitForStartPageRelease();

// Notes the objects loaded so far (the program and its linked libraries) and
// installs the level-loaded callback that schedules a release after a new
// level's second frame.
void InstallStartPageRelease();
void UninstallStartPageRelease();

// Called at the end of every player frame.
void NoteFrameForStartPageRelease();
