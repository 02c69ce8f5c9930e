#pragma once
// Every parameter of a navigation mesh build in one place: the agent the mesh is made for
// (all agents walk on a mesh eroded by `agentRadius`) and the voxel and tile resolution.
namespace engine {

struct NavBuildSettings {
  float agentRadius = 0.5f;     // units; walls and obstacles keep this clearance
  float agentHeight = 2.0f;     // units; lower gaps are not walkable
  float agentMaxClimb = 0.4f;   // units; steps up to this height are walkable
  float agentMaxSlope = 45.0f;  // degrees

  // Half the radius per cell keeps edges within a quarter unit and a town-sized field small.
  float cellSize = 0.25f;
  float cellHeight = 0.1f;

  float regionMinSize = 8.0f;         // cells (side of a square); smaller islands are dropped
  float regionMergeSize = 20.0f;      // cells; smaller regions merge into neighbours
  float edgeMaxLength = 12.0f;        // units
  float edgeMaxError = 1.3f;          // cells
  float detailSampleDistance = 6.0f;  // cells, at least 1
  float detailSampleMaxError = 1.0f;  // cell heights

  // The mesh is built in square tiles of this many cells (8 units), so that a toggled obstacle
  // rebuilds only the few tiles it touches (about 0.7 ms each here).
  int tileSize = 32;

  // Frames from a change during play (an obstacle toggled) to its rebuilt tiles going live. A
  // worker thread builds them meanwhile and agents walk on the old tiles; a build not finished
  // by then is waited for, so that a run never depends on how fast the worker was. 0 builds
  // them on the main thread and swaps them in at once, after that frame's updates.
  int tileSwapFrames = 4;

  // Half extents of the box searched around a point when it is projected onto the mesh.
  float queryExtentXZ = 2.0f;
  float queryExtentY = 4.0f;
};

}  // namespace engine
