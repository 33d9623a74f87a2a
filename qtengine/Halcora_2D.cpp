// Exported entry points of the 2D engine library Halcora_2D.
