#pragma once

namespace isam {

// Settings of the optimiser. Counters count calls of Slam::update.
struct Properties {
    // Print each batch iteration to standard output.
    bool verbose = false;
    // No warnings on standard error (for instance a batch step that did not converge).
    bool quiet = false;
    // Differentiate the factors numerically instead of using their Jacobians.
    bool forceNumericalJacobian = false;
    // A batch step stops once an iteration lowers the error by less than this fraction.
    double epsilon = 1e-4;
    // Linear solves of one batch step, at most.
    int maxIterations = 100;
    // Bring new nodes and factors into the factorisation at every n-th update.
    int modUpdate = 1;
    // A batch step at every n-th update; 0 or less: only when the optimiser needs one.
    int modBatch = 100;
    // Compute new estimates at every n-th update.
    int modSolve = 1;
    // An incremental heading correction (radians) beyond this, counted from the
    // point where the factors were linearised, makes the step relinearise all.
    double relinearizeThreshold = 0.05;
    // When positive, a batch step due by modBatch relinearises (by the
    // incremental path, iterating) only the nodes whose heading correction
    // exceeds this, instead of every factor, as long as the factorisation is
    // sound; its cost then follows the nodes that moved, not the whole graph.
    double batchRelinearizeThreshold = 0.0;
    // The back substitution of an incremental step stops at variables whose
    // correction changes by less than this (0: exact).
    double backSubstitutionTolerance = 1e-7;
};

// What one update did.
struct UpdateStats {
    // Number of this update (1 for the first).
    int step = 0;
    // A batch step ran: everything relinearised, reordered and refactored
    // (with batchRelinearizeThreshold: every node that had drifted beyond it).
    bool batch = false;
    // The factorisation was rebuilt in a new order at the current estimate
    // (room for new nodes, or fill), without iterating.
    bool reordered = false;
    // Linear solves of the batch step.
    int iterations = 0;
    // The batch step needed Levenberg-Marquardt damping.
    bool damped = false;
    // The batch step ended by the epsilon test, not by the iteration limit.
    bool converged = false;
    // χ² = Σ ||R·e||² after a batch step; -1 after an incremental step.
    double chi2 = -1.0;
};

} // namespace isam
