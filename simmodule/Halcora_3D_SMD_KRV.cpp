// Exported entry points of the simulation-module plug-in Halcora_3D_SMD_KRV.
