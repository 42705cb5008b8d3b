// A module script: it runs only when served as JavaScript, and its text must arrive as UTF-8.
document.getElementById('status').textContent = 'klaar — één';
window.pageReady = true;
