"""The bodies of the tasks panel and the daily reward panel, walked by position and name:

    TasksWin_Panel          the task window: one task in view, paged by "PrevTask" and "NexTask"
      Tasks_Panel           the three task entries side by side (the menu moves it)
        Task<k>
          Mark              child 0 shown while the task is open, child 1 (done) once completed
          TaskText<k>       the task, "Progress<k>" its count, "TaskProgressFill<k>" its bar
          NewTask<k+1>_Bttn draws another task for the slot
    Lock_Panel              the eight keys toward the chest: child 0 not earned, child 1 earned
    VideoRewardTask_Bttn    shown instead of the keys once the chest is full

    RewardEveryday_Panel    the reward days
      Day<k>
        Day_<k+1>_Text
        State               child 0 while the day is to come, child 1 once taken
        Reward              the reward's colour, its first child the reward's picture
        RewardDay<k>        "+" and the amount
        Today               the ring round today's day
"""
from widgets import (INK, WHITE, Align, Fill, ImageType, icon, icon_button, image, label, rect,
                     square_at, text_button, ui)

DARK = [0.2, 0.2, 0.3, 0.9]
GREEN = [0.36, 0.75, 0.45, 1]
KEY_OFF = [0.45, 0.43, 0.52, 0.45]
SLAB = [1, 1, 1, 0.55]  # a day to come (the menu fades a day taken)
TODAY = [1, 0.8, 0.2, 1]
DAYS = 7
KEYS = 8
TASK_WIDTH = 756  # of the 1080 reference width: the window shows one task at a time


def task_entry(k):
    keys = [ui("Key%d" % j, rect((0.83 - j * 0.07, 0.8), (0.89 - j * 0.07, 0.96)),
               [image("UI/key", raycast=False, preserveAspect=True)]) for j in range(k + 1)]
    bar = ui("Bar", rect((0.06, 0.31), (0.94, 0.5)), [image("UI/bar_back", [0.3, 0.3, 0.4, 1], raycast=False)], [
        ui("TaskProgressFill%d" % k, rect(), [image("UI/bar_fill", [0.45, 0.85, 0.5, 1], raycast=False,
                                                    imageType=int(ImageType.FILLED),
                                                    fillMethod=int(Fill.HORIZONTAL), fillAmount=0)]),
        label("Progress%d" % k, rect((0.05, 0.05), (0.95, 0.95)), 44, WHITE)])
    return ui("Task%d" % k, rect((k / 3, 0), ((k + 1) / 3, 1)), [image("UI/panel", SLAB, raycast=False)], [
        ui("Mark", rect((0.04, 0.56), (0.18, 0.96)), [], [
            icon("icon_tasks", rect(), [0.55, 0.5, 0.65, 1], name="Open"),
            dict(icon("icon_check", rect(), [0.4, 0.85, 0.5, 1], name="Done"), active=False)]),
        label("TaskText%d" % k, rect((0.2, 0.52), (0.97, 0.82)), 44, INK, Align.MIDDLE_LEFT),
        ui("Keys", rect(), [], keys),
        bar,
        icon_button("NewTask%d_Bttn" % (k + 1), rect((0.4, 0.04), (0.6, 0.28)), [0.55, 0.6, 0.95, 1],
                    "icon_restart", "NewTask", k),
    ])


def tasks_body():
    half = TASK_WIDTH / 2
    window = ui("TasksWin_Panel", rect((0.5, 0.38), (0.5, 0.67), (-half, 0), (half, 0)), [], [
        ui("Tasks_Panel", rect(), [], [task_entry(k) for k in range(3)])])
    keys = [ui("Key%d" % k, rect(), [], [
        ui("Off", rect(), [image("UI/key", KEY_OFF, raycast=False, preserveAspect=True)]),
        ui("On", rect(), [image("UI/key", raycast=False, preserveAspect=True)], active=False)])
        for k in range(KEYS)]
    return [
        label("Description14_Text", rect((0.05, 0.672), (0.95, 0.8)), 40, [0.35, 0.3, 0.45, 1]),
        window,
        icon_button("PrevTask", rect((0.02, 0.5), (0.1, 0.6)), DARK, "icon_previous", "PreviousTask"),
        icon_button("NexTask", rect((0.9, 0.5), (0.98, 0.6)), DARK, "icon_next", "NextTask"),
        ui("Lock_Panel", rect((0.08, 0.25), (0.92, 0.36)),
           [{"type": "GridLayout", "cellSize": [96, 96], "spacing": [8, 0], "columns": KEYS, "centered": True}], keys),
        text_button("VideoRewardTask_Bttn", rect((0.12, 0.24), (0.88, 0.37)), GREEN, "Title24_Text", "RRRR", 3,
                    "chest", active=False),
        label("TimeNextTask_Text", rect((0.1, 0.1), (0.9, 0.22)), 44),
    ]


def day_entry(k):
    return ui("Day%d" % k, rect(), [image("UI/panel", SLAB, raycast=False)], [
        label("Day_%d_Text" % (k + 1), rect((0.04, 0.75), (0.96, 0.99)), 44, INK),
        # Drawn under the reward's disc: the check stands at its right, where the disc leaves room.
        ui("State", rect((0.7, 0.22), (1.04, 0.58)), [], [
            ui("Open", rect()),
            dict(icon("icon_check", rect(), [0.18, 0.62, 0.3, 1], name="Taken"), active=False)]),
        ui("Reward", rect((0.16, 0.27), (0.84, 0.73)), [image("UI/disc", WHITE, raycast=False, preserveAspect=True)], [
            ui("Picture", rect((0.2, 0.2), (0.8, 0.8)), [image("UI/coin", raycast=False, preserveAspect=True)])]),
        label("RewardDay%d" % k, rect((0.04, 0.01), (0.96, 0.26)), 48, INK),
        ui("Today", rect((-0.05, -0.04), (1.05, 1.04)), [image("UI/ring", TODAY, raycast=False)], active=False),
    ])


def everyday_days():
    return ui("RewardEveryday_Panel", rect((0.05, 0.33), (0.95, 0.79)),
              [{"type": "GridLayout", "cellSize": [206, 218], "spacing": [12, 12], "columns": 4, "centered": True}],
              [day_entry(k) for k in range(DAYS)])
