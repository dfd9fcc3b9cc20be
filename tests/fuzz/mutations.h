// Hostile inputs made from good ones: byte and token changes of a seed file,
// and registry values of the wrong type, length or range. The same generator
// state gives the same input, so an index names an input.
#pragma once
#include <random>
#include <string>
#include <vector>

// One to four changes of `seed`: flipped bits, odd bytes, cut, doubled or
// moved ranges, a number swapped for an extreme one, a dictionary token put
// in, an early end. The seed as it is now and then (a run starts from the
// good file too).
std::string MutateSeed(const std::string& seed, const std::vector<std::string>& dictionary, std::mt19937& random);

// The program's registry values, each as its default text, and some of them
// (or values of the keys the program also reads) stored with a wrong type, a
// wrong length, no terminating null or an extreme number; as the lines
// ApplyRegistryInput reads.
std::string MakeRegistryInput(std::mt19937& random);
