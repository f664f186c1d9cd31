#pragma once
// The record-file run-time: file statuses, sequential and indexed files, modules by
// name with exit routines and program end, the text screen and the clock.
#include "recfile/Clock.h"
#include "recfile/FileStatus.h"
#include "recfile/IndexedFile.h"
#include "recfile/Modules.h"
#include "recfile/SequentialFile.h"
#include "recfile/TextScreen.h"
