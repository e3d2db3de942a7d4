// Marks the functions the library offers to the programs; everything else stays hidden.
#pragma once

#define KXDIALOG_EXPORT __attribute__((visibility("default")))
