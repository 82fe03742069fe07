#pragma once

// The device's world, view and projection matrices saved on three stacks of
// sixteen, so that native code drawing with GL itself can make the device
// forget its cached state and keep the matrices. Main thread only; push and
// pop always come in pairs.

// Saves the view, world and projection matrices, in that order.
void PushDeviceMatrices();
// Pops all three stacks and sets the view, world and projection matrices
// from their tops, in that order.
void PopDeviceMatrices();
// The device forgets every cached GL state; the matrices survive.
void InvalidateDeviceStateKeepMatrices();
