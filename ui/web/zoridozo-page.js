// Starts the program on the page's canvas, and tells in words when it is
// loading, when it has ended (Exit, or a close of its main window) and when
// it could not run, with a way to start it again.
"use strict";

(function () {
  const body = document.body;
  const screen = document.getElementById("screen");
  const text = document.getElementById("message-text");
  const again = document.getElementById("start-again");
  let over = false;

  function say(words, offerRestart) {
    text.textContent = words;
    again.hidden = !offerRestart;
    if (offerRestart) {
      again.focus();
    }
  }

  // The program's windows go with its canvas: nothing of it can take a
  // click or a key afterwards.
  function end(words) {
    if (over) {
      return;
    }
    over = true;
    screen.remove();
    body.className = "ended";
    say(words, true);
  }

  again.addEventListener("click", function () {
    location.reload();
  });
  // The program's end unwinds out of the event that ended it; that is no
  // fault of the page's.
  window.addEventListener("error", function (event) {
    if (over && event.error && event.error.name === "ExitStatus") {
      event.preventDefault();
    }
  });

  body.className = "waiting";
  if (typeof WebAssembly !== "object" || typeof createQtAppInstance !== "function") {
    say("This browser cannot run the program: it needs WebAssembly.", false);
    return;
  }
  createQtAppInstance({
    qtContainerElements: [screen],
    locateFile: function (path) {
      return path;
    },
    print: function (line) {
      console.log(line);
    },
    printErr: function (line) {
      console.warn(line);
    },
    zoridozoEnd: function () {
      end("Zoridozo Dovu Devivived Erevavuzid has ended.");
    },
    onAbort: function () {
      end("Zoridozo Dovu Devivived Erevavuzid stopped because of an error.");
    },
    onRuntimeInitialized: function () {
      body.className = "";
      screen.focus();
    },
  }).then(function (program) {
    // The running program's module, for tools that look into the page.
    window.zoridozoProgram = program;
  }).catch(function () {
    end("Zoridozo Dovu Devivived Erevavuzid could not be started.");
  });
})();
