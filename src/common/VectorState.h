#pragma once

// Some drawing code of the toolkit (its AVX2 pixel fill among it) returns with the upper
// halves of the vector registers still in use. Until something clears them, every SSE
// instruction after it, the database engine's and the program's own, pays a penalty on
// processors that track that state: a title search over 100 000 titles took 30 ms
// instead of 11. Nothing on this machine's usual paths clears them (the C library picks
// routines that never touch those halves), so the program does it where work begins.
namespace vectorstate {

// Clears the upper halves where the processor has them; nothing elsewhere. Safe at any
// call: the calling convention keeps no vector value across a call.
void clearUpperHalves();

}  // namespace vectorstate
