// How many times the process has called operator new so far: a program that
// includes counting_new.cpp counts every allocation of C++ code.
#pragma once

long AllocationCount();
