#pragma once
// Every operator new of the benchmark program so far (counted in
// bench_allocations.cpp), for the cases that print allocations per call.
long long benchAllocations();
