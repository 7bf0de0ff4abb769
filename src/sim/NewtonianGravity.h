#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>
#include "sim/SimulationConfig.h"

// One region of cells that are not gravity walls, found by the mask rebuild. It lists its cells (indices
// into the cell grid) rather than carrying a whole-grid map, so that a field of many small enclosures
// stays cheap to rebuild.
struct GravityRegion
{
    std::vector<int> cells;
    unsigned char open = 0; // the region touches the outer ring of the grid
};

// Releases memory of FFTW's aligned allocator.
struct FftwFree
{
    void operator()(void *p) const;
};
// An array from FFTW's allocator (aligned for its vector code), released with it.
template <class T> using FftwArray = std::unique_ptr<T[], FftwFree>;

// Newtonian gravity on the cell grid: the field of the gathered masses, computed by a convolution with
// fast Fourier transforms on a worker thread that runs exactly while gravity is on.
//
// Every grid is row-major with NCELL (153 x 96) entries. The main side (gravMap, gravityX, gravityY,
// gravityMagnitude) and the worker side (workerMass, workerX, workerY, workerMagnitude) trade buffers at
// each hand-over, so the Simulation must copy the four main-side pointers again after every
// ExchangeWithWorker (and after StartWorker, StopWorker, ClearFields and AllocateFields). The object owns
// every grid; whoever copies a pointer out only borrows it.
class NewtonianGravity
{
public:
    static constexpr int PaddedRows = 2 * CELL_ROWS;              // 192
    static constexpr int PaddedColumns = 2 * CELL_COLUMNS;        // 306
    static constexpr int SpectrumColumns = PaddedColumns / 2 + 1; // 154
    static constexpr int WallGravity = 14;                        // wall index of DEFAULT_WL_GRVTY

    using FloatGrid = std::unique_ptr<float[]>;

    // Worker side; touched by the worker only while it computes.
    FloatGrid previousMass;
    FloatGrid workerMass;
    FloatGrid workerX;
    FloatGrid workerY;
    FloatGrid workerMagnitude;
    int fieldChanged = 0;

    // Main side.
    std::unique_ptr<uint32_t[]> gravityMask; // per cell 0xFFFFFFFF open, 0 shielded
    FloatGrid gravMap;                       // masses gathered on the main thread this frame
    FloatGrid gravityMagnitude;
    FloatGrid gravityY;
    FloatGrid gravityX;

    // The Simulation's wall map (NCELL bytes); set by the Simulation right after construction. Null reads
    // as a field without walls.
    const unsigned char *walls = nullptr;
    std::unique_ptr<unsigned char[]> previousWalls; // the walls of the worker's last step
    int workerRunning = 0; // 1 while the worker thread exists; only the main thread writes it

    NewtonianGravity();
    ~NewtonianGravity();
    NewtonianGravity(const NewtonianGravity &) = delete;
    NewtonianGravity &operator=(const NewtonianGravity &) = delete;

    // Allocates (again) all grids zero-filled; a running worker is stopped first.
    void AllocateFields();
    // Stops the worker, releases the transform set-up and every grid.
    void FreeFields();

    // (Re)starts the worker; false when the thread could not be created (gravity then stays off).
    bool StartWorker();
    void StopWorker();
    // Once per frame on the main thread: takes a finished result, hands over the gathered masses.
    void ExchangeWithWorker();

    // Rebuilds gravityMask from the walls: open exactly in the 4-connected regions of non-gravity-wall
    // cells that reach the outer ring of the grid.
    void UpdateMask();
    void ClearFields();

    // The transform set-up (FFTW plans and arrays). Planning is serialised process-wide, because the
    // planner is not thread-safe. PreparePlans returns false when an array could not be allocated.
    bool PreparePlans();
    bool EnsurePlans();
    // Refused (false) while the worker runs: the worker uses the plans.
    bool DestroyPlans();
    bool PlansReady() const { return plansReady; }

    // One step of the field computation on the calling thread, for use while no worker runs (it does
    // nothing while one does): takes the wall and mask snapshots itself, then runs the worker's step.
    void ComputeField();
    void WorkerLoop();

    void FloodMask(int x, int y, unsigned char *visited, GravityRegion &region);
    void FloodMaskAt(int x, int y, unsigned char *visited, GravityRegion &region);

    // Bilinear resampling of a float grid of sw x sh into one of dw x dh.
    static void InterpolateBilinear(const float *source, float *destination, int sw, int sh, int dw, int dh);

private:
    std::thread thread;
    std::mutex mutex;
    std::condition_variable condition;
    int resultReady = 0;   // guarded by mutex
    int stopRequested = 0; // guarded by mutex
    std::atomic<bool> plansReady{false}; // written by the worker, read by the main thread

    // What the worker's step reads instead of the live wall map and mask: copied on the main thread while
    // the worker is not computing (at start and at every hand-over), so the main thread never writes them
    // while the worker reads them.
    std::unique_ptr<unsigned char[]> wallSnapshot;
    std::unique_ptr<uint32_t[]> maskSnapshot;
    // 1 where a cell held a gravity wall when gravityMask was last built.
    std::unique_ptr<unsigned char[]> maskWalls;

    // The transform arrays, made by PreparePlans and released by DestroyPlans. A spectrum holds interleaved
    // real and imaginary parts (fftwf_complex, kept opaque here); the kernels live only in PreparePlans.
    FftwArray<float> massPadded;
    FftwArray<float> fieldPaddedX;
    FftwArray<float> fieldPaddedY;
    FftwArray<float> kernelSpectrumX;
    FftwArray<float> kernelSpectrumY;
    FftwArray<float> massSpectrum;
    FftwArray<float> productX;
    FftwArray<float> productY;
    void *planForward = nullptr; // fftwf_plans, kept opaque here
    void *planInverseX = nullptr;
    void *planInverseY = nullptr;

    void ComputeStep();
    void TakeSnapshots();
    void RefreshMaskIfWallsMoved();
    void ZeroMainFields();
    void ReleaseArrays();
    void ReleaseTransformArrays();
};

// Entry of the worker thread: runs WorkerLoop on the object.
void GravityThreadMain(NewtonianGravity *gravity);
