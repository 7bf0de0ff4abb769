/*
 * Computes the pull of gathered masses on the cell grid by multiplying FFT spectra, and builds the
 * mask that shields areas closed off by gravity walls. The main thread gathers masses in gravMap
 * and calls ExchangeWithWorker once a frame, which swaps buffers with the worker if a result is
 * ready and otherwise keeps the old field. The worker alternates between ComputeStep, run without
 * the lock, and a wait on the condition variable. The resultReady flag decides who may touch the
 * worker-side grids and snapshots: the worker while it is 0, the main thread while it is 1.
 * Snapshots of walls and mask must be in place before the thread starts, and the worker must be
 * stopped before grids or plans are released.
 */
#include "sim/NewtonianGravity.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <fftw3.h>
#include <system_error>
#include "sim/SimulationData.h"

// The header spells the wall index as a plain number; this stops the build if the two ever drift
// apart.
static_assert(NewtonianGravity::WallGravity == WL_GRVTY);

namespace
{
constexpr int PaddedSize = NewtonianGravity::PaddedRows * NewtonianGravity::PaddedColumns;       // 58,752
constexpr int SpectrumSize = NewtonianGravity::PaddedRows * NewtonianGravity::SpectrumColumns; // 29,568

// The FFTW planner keeps global state: every plan creation and destruction in the process goes through
// this lock, whichever object or thread makes it.
std::mutex &PlannerMutex()
{
    // A function-local static is built on first use, and the language makes that initialisation
    // thread-safe.
    static std::mutex mutex;
    return mutex;
}

// A spectrum array seen as what it holds.
inline fftwf_complex *Complex(const FftwArray<float> &p)
{
    return reinterpret_cast<fftwf_complex *>(p.get());
}

inline fftwf_plan Plan(void *p)
{
    return static_cast<fftwf_plan>(p);
}

template<class T>
std::unique_ptr<T[]> NewGrid()
{
    return std::make_unique<T[]>(NCELL);
}

// Tolerates a grid that is not allocated, because StopWorker clears the main fields even when the
// constructor calls it before the first allocation.
void ZeroGrid(const NewtonianGravity::FloatGrid &grid)
{
    if (grid)
        std::fill(grid.get(), grid.get() + NCELL, 0.0f);
}

// `count` floats from FFTW's allocator; null when it has none.
FftwArray<float> FftwFloats(int count)
{
    return FftwArray<float>(static_cast<float *>(fftwf_malloc(size_t(count) * sizeof(float))));
}

// grid AND mask, bit for bit: a float stays as it is or becomes +0.0. The same as the bytewise repeating
// mask, done a word at a time.
void MaskGrid(float *grid, const uint32_t *mask)
{
    for (int i = 0; i < NCELL; i++)
    {
        // Copying through memcpy reads the float's bits without breaking the aliasing rules.
        uint32_t bits;
        std::memcpy(&bits, &grid[i], sizeof(bits));
        bits &= mask[i];
        std::memcpy(&grid[i], &bits, sizeof(bits));
    }
}
}

// Memory from fftwf_malloc has to go back through fftwf_free, so the default array delete would be
// wrong here.
void FftwFree::operator()(void *p) const
{
    fftwf_free(p);
}

void GravityThreadMain(NewtonianGravity *gravity)
{
    gravity->WorkerLoop();
}

NewtonianGravity::NewtonianGravity()
{
    AllocateFields();
}

// The thread has to be joined before the members go away: destroying a std::thread that is still
// joinable ends the program.
NewtonianGravity::~NewtonianGravity()
{
    FreeFields();
}

// The worker is stopped first because it reads and writes these grids without the lock. The new
// gravityMask is all 0, which means shielded everywhere until UpdateMask or ClearFields fills it.
// The transform plans are left alone.
void NewtonianGravity::AllocateFields()
{
    StopWorker();
    ReleaseArrays();
    previousMass = NewGrid<float>();
    workerMass = NewGrid<float>();
    workerY = NewGrid<float>();
    workerX = NewGrid<float>();
    workerMagnitude = NewGrid<float>();
    gravMap = NewGrid<float>();
    gravityY = NewGrid<float>();
    gravityX = NewGrid<float>();
    gravityMagnitude = NewGrid<float>();
    gravityMask = NewGrid<uint32_t>();
    previousWalls = NewGrid<unsigned char>();
    wallSnapshot = NewGrid<unsigned char>();
    maskSnapshot = NewGrid<uint32_t>();
    maskWalls = NewGrid<unsigned char>();
    workerRunning = 0;
}

void NewtonianGravity::ReleaseArrays()
{
    for (FloatGrid *grid : {&previousMass, &workerMass, &workerY, &workerX, &workerMagnitude, &gravMap, &gravityY,
                            &gravityX, &gravityMagnitude})
        grid->reset();
    gravityMask.reset();
    maskSnapshot.reset();
    previousWalls.reset();
    wallSnapshot.reset();
    maskWalls.reset();
}

void NewtonianGravity::ReleaseTransformArrays()
{
    for (FftwArray<float> *array : {&massPadded, &fieldPaddedX, &fieldPaddedY, &kernelSpectrumX, &kernelSpectrumY,
                                    &massSpectrum, &productX, &productY})
        array->reset();
}

// StopWorker has to come before DestroyPlans, which refuses while a worker runs. Afterwards the
// null gravityMask makes StartWorker, ComputeField and UpdateMask return early.
void NewtonianGravity::FreeFields()
{
    StopWorker();
    DestroyPlans();
    ReleaseArrays();
    plansReady = false;
}

void NewtonianGravity::ZeroMainFields()
{
    ZeroGrid(gravityY);
    ZeroGrid(gravityX);
    ZeroGrid(gravityMagnitude);
    ZeroGrid(gravMap);
}

void NewtonianGravity::ClearFields()
{
    ZeroMainFields();
    if (gravityMask)
        std::fill(gravityMask.get(), gravityMask.get() + NCELL, 0xFFFFFFFFu);
}

bool NewtonianGravity::StartWorker()
{
    StopWorker();
    if (!gravityMask)
        return false;
    // No worker exists at this point, so the flags can be reset without the lock.
    stopRequested = 0;
    resultReady = 0;
    RefreshMaskIfWallsMoved();
    // The new thread goes straight into a step without waiting for a hand-over, so its snapshots
    // must be complete before it is created.
    TakeSnapshots();
    try
    {
        thread = std::thread(GravityThreadMain, this);
    }
    catch (const std::system_error &)
    {
        ZeroMainFields();
        return false;
    }
    // Set only once the thread exists, so that StopWorker does not join a thread that failed to
    // start.
    workerRunning = 1;
    ZeroMainFields();
    return true;
}

// Can be called with no worker running; then it only zeroes the main fields. The join waits for a
// step or planning in progress, since the worker looks at the flag only between steps.
void NewtonianGravity::StopWorker()
{
    if (workerRunning)
    {
        {
            // Setting the flag under the lock keeps the worker from missing it between testing its
            // wait condition and going to sleep.
            std::lock_guard<std::mutex> lock(mutex);
            stopRequested = 1;
        }
        condition.notify_one();
        thread.join();
        workerRunning = 0;
    }
    ZeroMainFields();
}

// Must run only while the worker is not computing, as ComputeStep reads both snapshots without a
// lock.
void NewtonianGravity::TakeSnapshots()
{
    if (walls)
        std::memcpy(wallSnapshot.get(), walls, NCELL);
    else
        std::memset(wallSnapshot.get(), 0, NCELL);
    std::memcpy(maskSnapshot.get(), gravityMask.get(), NCELL * sizeof(uint32_t));
}

void NewtonianGravity::RefreshMaskIfWallsMoved()
{
    // The worker must see a mask built from the walls it is given. The frame step rebuilds the mask only
    // after the hand-over, so a gravity wall drawn in the last frame is folded in here first.
    if (!walls)
        return;
    for (int i = 0; i < NCELL; i++)
    {
        // Only gravity walls count: a change among other wall kinds leaves the mask as it is. The
        // first difference is enough, since UpdateMask rebuilds the whole grid.
        if ((walls[i] == WallGravity) != bool(maskWalls[i]))
        {
            UpdateMask();
            return;
        }
    }
}

void NewtonianGravity::ExchangeWithWorker()
{
    if (!workerRunning)
        return;
    RefreshMaskIfWallsMoved();
    bool handedOver = false;
    {
        // The worker does not hold this lock while computing, so the main thread does not wait
        // here for a step to finish.
        std::lock_guard<std::mutex> lock(mutex);
        if (resultReady)
        {
            // When the step was skipped, the worker's grids still hold an older field from an
            // earlier swap, and swapping would bring it back.
            if (fieldChanged)
            {
                std::swap(workerY, gravityY);
                std::swap(workerX, gravityX);
                std::swap(workerMagnitude, gravityMagnitude);
            }
            // Hands this frame's masses to the worker; the old masses that come back in gravMap
            // are cleared at the end.
            std::swap(workerMass, gravMap);
            TakeSnapshots();
            resultReady = 0;
            handedOver = true;
        }
    }
    if (handedOver)
        condition.notify_one();
    // Done even without a new result, because the mask may have been rebuilt since the current
    // field was computed.
    MaskGrid(gravityY.get(), gravityMask.get());
    MaskGrid(gravityX.get(), gravityMask.get());
    // Gathering starts afresh; masses of a frame the worker had no time for are dropped.
    ZeroGrid(gravMap);
}

bool NewtonianGravity::PreparePlans()
{
    if (plansReady)
        DestroyPlans();
    // The kernels are needed only until their spectra are made.
    FftwArray<float> kernelX = FftwFloats(PaddedSize), kernelY = FftwFloats(PaddedSize);
    // A complex value takes two floats, so a spectrum of 29,568 values needs 59,136 floats.
    constexpr int SpectrumFloats = 2 * SpectrumSize;
    kernelSpectrumX = FftwFloats(SpectrumFloats);
    kernelSpectrumY = FftwFloats(SpectrumFloats);
    massPadded = FftwFloats(PaddedSize);
    massSpectrum = FftwFloats(SpectrumFloats);
    fieldPaddedX = FftwFloats(PaddedSize);
    fieldPaddedY = FftwFloats(PaddedSize);
    productX = FftwFloats(SpectrumFloats);
    productY = FftwFloats(SpectrumFloats);
    if (!kernelX || !kernelY || !kernelSpectrumX || !kernelSpectrumY || !massPadded || !massSpectrum ||
        !fieldPaddedX || !fieldPaddedY || !productX || !productY)
    {
        // The two kernel arrays are locals and free themselves; plansReady stays false, so
        // ComputeStep leaves the field alone.
        ReleaseTransformArrays();
        return false;
    }

    fftwf_plan kernelPlanX, kernelPlanY;
    {
        // Measuring overwrites the arrays, so they are filled only afterwards.
        std::lock_guard<std::mutex> lock(PlannerMutex());
        kernelPlanX = fftwf_plan_dft_r2c_2d(PaddedRows, PaddedColumns, kernelX.get(), Complex(kernelSpectrumX),
                                            FFTW_MEASURE);
        kernelPlanY = fftwf_plan_dft_r2c_2d(PaddedRows, PaddedColumns, kernelY.get(), Complex(kernelSpectrumY),
                                            FFTW_MEASURE);
        planForward = fftwf_plan_dft_r2c_2d(PaddedRows, PaddedColumns, massPadded.get(), Complex(massSpectrum),
                                            FFTW_MEASURE);
        planInverseX = fftwf_plan_dft_c2r_2d(PaddedRows, PaddedColumns, Complex(productX), fieldPaddedX.get(),
                                             FFTW_MEASURE);
        planInverseY = fftwf_plan_dft_c2r_2d(PaddedRows, PaddedColumns, Complex(productY), fieldPaddedY.get(),
                                             FFTW_MEASURE);
    }

    // Element (i, j) stands for the offset dy = i - 96, dx = j - 153 from a mass to a field cell. The
    // inverse transforms do not normalise, so the constant carries the 1 / 58,752.
    const float k = float(-0.6673 / PaddedSize);
    for (int i = 0; i < PaddedRows; i++)
    {
        for (int j = 0; j < PaddedColumns; j++)
        {
            int dy = i - CELL_ROWS, dx = j - CELL_COLUMNS;
            int index = i * PaddedColumns + j;
            // A mass does not pull on its own cell, and skipping the zero offset avoids a division
            // by zero.
            if (!dx && !dy)
            {
                kernelX[index] = 0.0f;
                kernelY[index] = 0.0f;
                continue;
            }
            // Offset over distance cubed gives an inverse-square pull. With dx = 2 and dy = 0, d
            // is 2, r3 is 1/8 and the x part is 2k/8 = k/4. As k is negative, the field points
            // back towards a positive mass.
            float d = std::sqrt(float(double(dx) * dx + double(dy) * dy));
            double r3 = 1.0 / (double(d) * double(d) * double(d));
            kernelX[index] = float(double(float(dx) * k) * r3);
            kernelY[index] = float(double(float(dy) * k) * r3);
        }
    }
    // Running a plan is thread-safe in FFTW, unlike making or destroying one, so no lock is held
    // here.
    fftwf_execute(kernelPlanX);
    fftwf_execute(kernelPlanY);
    {
        std::lock_guard<std::mutex> lock(PlannerMutex());
        fftwf_destroy_plan(kernelPlanX);
        fftwf_destroy_plan(kernelPlanY);
    }

    // Only the lower-right quadrant is ever written again; the rest stays zero for every step.
    std::fill(massPadded.get(), massPadded.get() + PaddedSize, 0.0f);
    // Set last, so that whoever reads true finds the plans, kernel spectra and padded array
    // complete.
    plansReady = true;
    return true;
}

bool NewtonianGravity::EnsurePlans()
{
    return plansReady || PreparePlans();
}

// Returns true when there is nothing to destroy; only a running worker makes it fail.
bool NewtonianGravity::DestroyPlans()
{
    if (workerRunning)
        return false;
    if (!plansReady)
        return true;
    ReleaseTransformArrays();
    {
        std::lock_guard<std::mutex> lock(PlannerMutex());
        fftwf_destroy_plan(Plan(planForward));
        fftwf_destroy_plan(Plan(planInverseX));
        fftwf_destroy_plan(Plan(planInverseY));
    }
    planForward = planInverseX = planInverseY = nullptr;
    plansReady = false;
    return true;
}

// Works on the worker side: masses are taken from workerMass and the field is left in workerX,
// workerY and workerMagnitude, with fieldChanged telling whether it was recomputed. If the plans
// cannot be made, the old field stays.
void NewtonianGravity::ComputeField()
{
    if (workerRunning || !gravityMask)
        return;
    TakeSnapshots();
    EnsurePlans();
    ComputeStep();
}

// Compares masses and walls with those of the last step and skips the transforms when nothing
// differs. Otherwise it convolves the masked masses with the two kernels.
void NewtonianGravity::ComputeStep()
{
    bool changed = false;
    for (int i = 0; i < NCELL && !changed; i++)
    {
        // Unordered: a NaN mass counts as unchanged rather than forcing a step every frame.
        float a = previousMass[i], b = workerMass[i];
        changed = a < b || a > b || previousWalls[i] != wallSnapshot[i];
    }
    if (!changed || !plansReady)
    {
        fieldChanged = 0;
    }
    else
    {
        fieldChanged = 1;
        // Masses in shielded cells are zeroed before the transform, so they pull on nothing.
        MaskGrid(workerMass.get(), maskSnapshot.get());
        // Mass positions and kernel offsets are both shifted by (96, 153), so their sum wraps
        // round the 192 x 306 grid into the upper-left quadrant. A mass at row 10, column 20 sits
        // at (106, 173); the kernel entry for dy = 2, dx = 3 is at (98, 156). The sum (204, 329)
        // wraps to (12, 23), the cell two rows down and three columns right. The doubled size
        // keeps pulls from wrapping round to the opposite edge.
        for (int y = 0; y < CELL_ROWS; y++)
            std::memcpy(&massPadded[(CELL_ROWS + y) * PaddedColumns + CELL_COLUMNS], &workerMass[y * CELL_COLUMNS],
                        CELL_COLUMNS * sizeof(float));
        fftwf_execute(Plan(planForward));
        const fftwf_complex *mass = Complex(massSpectrum);
        const fftwf_complex *kx = Complex(kernelSpectrumX), *ky = Complex(kernelSpectrumY);
        fftwf_complex *px = Complex(productX), *py = Complex(productY);
        // Multiplying spectra equals convolving the grids. It is the complex product: (1 + 2i)(3 +
        // 4i) gives 3 - 8 = -5 and 6 + 4 = 10.
        for (int i = 0; i < SpectrumSize; i++)
        {
            float a = mass[i][0], b = mass[i][1];
            px[i][0] = a * kx[i][0] - b * kx[i][1];
            px[i][1] = b * kx[i][0] + a * kx[i][1];
            py[i][0] = a * ky[i][0] - b * ky[i][1];
            py[i][1] = b * ky[i][0] + a * ky[i][1];
        }
        fftwf_execute(Plan(planInverseX));
        fftwf_execute(Plan(planInverseY));
        for (int y = 0; y < CELL_ROWS; y++)
            for (int x = 0; x < CELL_COLUMNS; x++)
            {
                int cell = y * CELL_COLUMNS + x;
                float fx = fieldPaddedX[y * PaddedColumns + x];
                float fy = fieldPaddedY[y * PaddedColumns + x];
                workerX[cell] = fx;
                workerY[cell] = fy;
                workerMagnitude[cell] = std::sqrt(float(double(fx) * double(fx) + double(fy) * double(fy)));
            }
    }
    // Recorded even when the step was skipped, so the next comparison is with the latest
    // hand-over.
    std::memcpy(previousMass.get(), workerMass.get(), NCELL * sizeof(float));
    std::memcpy(previousWalls.get(), wallSnapshot.get(), NCELL);
}

void NewtonianGravity::WorkerLoop()
{
    ZeroGrid(previousMass);
    ZeroGrid(workerMass);
    ZeroGrid(workerY);
    ZeroGrid(workerX);
    ZeroGrid(workerMagnitude);
    // The slow measuring set-up happens once, here, at the first start; it survives stops and starts.
    // Without it the worker still answers every hand-over, with a field that stays zero.
    EnsurePlans();
    for (;;)
    {
        ComputeStep();
        // Taken only after the step. The wait releases it while sleeping, and its condition is
        // tested again on each wake-up, so a spurious one does no harm.
        std::unique_lock<std::mutex> lock(mutex);
        resultReady = 1;
        condition.wait(lock, [this]() { return !resultReady || stopRequested; });
        if (stopRequested)
            return;
    }
}

// Floods from each cell that is neither visited nor a gravity wall, then opens the regions that
// reach the border. Wall cells belong to no region and keep the 0 from the fill. With null walls
// the whole grid is one open region.
void NewtonianGravity::UpdateMask()
{
    if (!gravityMask)
        return;
    std::vector<unsigned char> visited(NCELL, 0);
    std::vector<GravityRegion> regions;
    for (int x = 0; x < CELL_COLUMNS; x++)
        for (int y = 0; y < CELL_ROWS; y++)
        {
            int cell = y * CELL_COLUMNS + x;
            if (visited[cell] || (walls && walls[cell] == WallGravity))
                continue;
            FloodMask(x, y, visited.data(), regions.emplace_back());
        }
    std::fill(gravityMask.get(), gravityMask.get() + NCELL, 0u);
    for (const GravityRegion &region : regions)
    {
        uint32_t value = region.open ? 0xFFFFFFFFu : 0u;
        for (int cell : region.cells)
            gravityMask[cell] = value;
    }
    // Remembers which walls this mask was built from, for RefreshMaskIfWallsMoved to compare
    // against.
    for (int i = 0; i < NCELL; i++)
        maskWalls[i] = walls && walls[i] == WallGravity;
}

// The start must lie inside the grid, which FloodMaskAt checks. A start on a gravity wall or a
// visited cell leaves the region empty and closed.
void NewtonianGravity::FloodMask(int x, int y, unsigned char *visited, GravityRegion &region)
{
    // A scanline fill with an explicit stack of seeds instead of recursion: the region found is the same
    // 4-connected set, and the depth no longer depends on the wall pattern.
    auto passable = [&](int cx, int cy) {
        int cell = cy * CELL_COLUMNS + cx;
        return !visited[cell] && !(walls && walls[cell] == WallGravity);
    };
    std::vector<int> seeds;
    seeds.push_back(y * CELL_COLUMNS + x);
    while (!seeds.empty())
    {
        int seed = seeds.back();
        seeds.pop_back();
        int sx = seed % CELL_COLUMNS, sy = seed / CELL_COLUMNS;
        // Neighbouring runs are pushed cell by cell, so the first seed popped fills its whole run
        // and the others of that run end here.
        if (!passable(sx, sy))
            continue;
        int left = sx, right = sx;
        while (left > 0 && passable(left - 1, sy))
            left--;
        while (right < CELL_COLUMNS - 1 && passable(right + 1, sy))
            right++;
        for (int cx = left; cx <= right; cx++)
        {
            int cell = sy * CELL_COLUMNS + cx;
            visited[cell] = 1;
            region.cells.push_back(cell);
        }
        if (left == 0 || right == CELL_COLUMNS - 1 || sy == 0 || sy == CELL_ROWS - 1)
            region.open = 1;
        // Looks only straight above and below the run: for columns 3 to 7 of row 5, that is
        // columns 3 to 7 of rows 4 and 6. Diagonal gaps between walls therefore do not leak.
        for (int ny : {sy - 1, sy + 1})
        {
            if (ny < 0 || ny >= CELL_ROWS)
                continue;
            for (int cx = left; cx <= right; cx++)
                if (passable(cx, ny))
                    seeds.push_back(ny * CELL_COLUMNS + cx);
        }
    }
}

void NewtonianGravity::FloodMaskAt(int x, int y, unsigned char *visited, GravityRegion &region)
{
    // As unsigned, a negative coordinate becomes a huge number, so one comparison rejects both
    // ends of the range.
    if (unsigned(x) < unsigned(CELL_COLUMNS) && unsigned(y) < unsigned(CELL_ROWS))
        FloodMask(x, y, visited, region);
}

// Source and destination must not overlap, as source cells are still read after results are
// written. Bad sizes or null pointers leave the destination untouched.
void NewtonianGravity::InterpolateBilinear(const float *source, float *destination, int sw, int sh, int dw, int dh)
{
    if (dh <= 0 || dw <= 0 || sw <= 0 || sh <= 0 || !source || !destination)
        return;
    for (int y = 0; y < dh; y++)
    {
        float sy = float(y) * float(sh) * (1.0f / float(dh));
        int y0 = std::min(int(std::floor(sy)), sh - 1);
        int y1 = std::min(int(std::ceil(sy)), sh - 1);
        float fy = sy - float(y0);
        for (int x = 0; x < dw; x++)
        {
            // Going from 4 columns to 8, x = 3 gives sx = 1.5, a half-and-half mix of columns 1
            // and 2. For x = 7, sx is 3.5 and the upper column 4 is clamped to 3, so the edge
            // value is repeated.
            float sx = float(x) * (float(sw) * (1.0f / float(dw)));
            int x0 = std::min(int(std::floor(sx)), sw - 1);
            int x1 = std::min(int(std::ceil(sx)), sw - 1);
            float fx = sx - float(x0);
            auto at = [&](int cx, int cy) { return source[cy * sw + cx]; };
            destination[y * dw + x] = ((1.0f - fx) * at(x0, y1) + fx * at(x1, y1)) * fy +
                                      ((1.0f - fx) * at(x0, y0) + fx * at(x1, y0)) * (1.0f - fy);
        }
    }
}
