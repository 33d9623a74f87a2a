// Exported functions of the 3D sound library Auravel_DLL.
