#pragma once
// Which native dialog is open, remembered by the native bridge until its answer.
enum class NativeDialogType : int {
    EXITPAGE = 0,
    PROMOPAGE = 1,
    SHAREPOPUP = 2,
    RATEPOPUP = 3,
    UPDATEPOPUP = 4,
    NONE = 5,
};
