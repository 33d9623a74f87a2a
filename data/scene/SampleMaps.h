// The room maps of the sample installation: each room's deck plan with its spots, the plant's read-out
// fields, the map buttons' places and symbols, and the view markers.
#pragma once

class QImage;

// The map of each room, one texture each (2048 x 1024 texels). The map itself is the rectangle of
// 1760 x 960 texels at the texture's corner: the module draws its six read-outs at fixed places of
// the map texture, which this rectangle holds, each on a labelled field. The symbols of the map
// buttons and the view markers lie beside and below it. The scene description names these places.
QImage PumpRoomMap();
QImage CoolerRoomMap();
