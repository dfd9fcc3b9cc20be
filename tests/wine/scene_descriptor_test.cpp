// Scene descriptor files read with the real ini reader.
